#pragma once

#include <cstdint>

namespace brx
{

class IIRFilterFactory;

/** What an IIR filter is to be (type, sample rate, order and design parameters) and, once designed, the
    coefficients a filter engine loads. One plain layout for every descriptor class: the design parameters
    `curve`, `frequency`, `q` and `gain` live here, and the subclasses only name the ones their types read, so
    the one design routine reads every class safely. Owned by value; designed and loaded on one thread at a
    time. */
class IIRFilterDesc
{
public:
    /** Capacity of `coefficients`. */
    static constexpr int kMaxCoefficients = 48;

    /** An unset descriptor: type −1, rate 0, order −1, no coefficients. */
    IIRFilterDesc() = default;
    virtual ~IIRFilterDesc() = default;
    IIRFilterDesc (const IIRFilterDesc&) = default;
    IIRFilterDesc& operator= (const IIRFilterDesc&) = default;

    /** Designs `descriptor` by its type: writes the coefficients and their count and, for the types that say
        so, the order, the biquad form and the section count. Answers whether a design was made; a failed
       design leaves the descriptor as it was, except that an unknown type clears it (order −1). Owner's
       thread. */
    static bool computeCoefficients (IIRFilterFactory& facet, IIRFilterDesc& descriptor);

    int32_t type = -1;                          ///< 0 to 11, −1 when unset
    double sampleRate = 0.0;                    ///< Hz
    int32_t order = -1;                         ///< −1 when unset
    double coefficients[kMaxCoefficients] = {}; ///< b0 … bN, then a0 … aN
    bool biquadForm = false;                    ///< one second-order section, repeated numBiquads times
    int32_t numBiquads = 0;                     ///< identical sections in biquad form
    int32_t numCoefficients = 0;                ///< valid entries of coefficients
    int32_t curve = 0;                          ///< RIAA: 1 playback (de-emphasis), otherwise recording
    double frequency = 0.0;                     ///< Hz, cut-off or centre; the anti-aliasing cut-off ratio
    double q = 0.0;                             ///< quality factor
    double gain = 0.0;                          ///< linear amplitude gain (the designs use its square root)
};

} // namespace brx
