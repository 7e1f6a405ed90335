#pragma once

#include <cstdint>

namespace sys
{

/** The process-wide table of atomic operations through which every reference count and the
    lock-free flags of the engine change. One instance exists while the message loop runs. */
class AtomicImpl
{
public:
    virtual int32_t increment32 (int32_t* location) noexcept = 0;
    virtual int64_t increment64 (int64_t* location) noexcept = 0;
    virtual int32_t decrement32 (int32_t* location) noexcept = 0;
    virtual int64_t decrement64 (int64_t* location) noexcept = 0;
    virtual int32_t exchange32 (int32_t* location, int32_t newValue) noexcept = 0;
    virtual int64_t exchange64 (int64_t* location, int64_t newValue) noexcept = 0;
    virtual float exchangeFloat (float* location, float newValue) noexcept = 0;
    virtual double exchangeDouble (double* location, double newValue) noexcept = 0;
    virtual void* exchangePointer (void** location, void* newValue) noexcept = 0;
    virtual int32_t compareAndSwap32 (int32_t* location, int32_t expected, int32_t newValue) noexcept = 0;
    virtual int64_t compareAndSwap64 (int64_t* location, int64_t expected, int64_t newValue) noexcept = 0;
    virtual float compareAndSwapFloat (float* location, float expected, float newValue) noexcept = 0;
    virtual double compareAndSwapDouble (double* location, double expected, double newValue) noexcept = 0;

protected:
    // The single instance is freed through its concrete type; the table itself has no destructor slot.
    ~AtomicImpl() = default;
};

/** The table realised on std::atomic_ref; floats and doubles are exchanged and compared as bit patterns. */
class AtomicImplFrom_10_5 final : public AtomicImpl
{
public:
    int32_t increment32 (int32_t* location) noexcept override;
    int64_t increment64 (int64_t* location) noexcept override;
    int32_t decrement32 (int32_t* location) noexcept override;
    int64_t decrement64 (int64_t* location) noexcept override;
    int32_t exchange32 (int32_t* location, int32_t newValue) noexcept override;
    int64_t exchange64 (int64_t* location, int64_t newValue) noexcept override;
    float exchangeFloat (float* location, float newValue) noexcept override;
    double exchangeDouble (double* location, double newValue) noexcept override;
    void* exchangePointer (void** location, void* newValue) noexcept override;
    int32_t compareAndSwap32 (int32_t* location, int32_t expected, int32_t newValue) noexcept override;
    int64_t compareAndSwap64 (int64_t* location, int64_t expected, int64_t newValue) noexcept override;
    float compareAndSwapFloat (float* location, float expected, float newValue) noexcept override;
    double compareAndSwapDouble (double* location, double expected, double newValue) noexcept override;
};

/** Creates the process-wide table. Call once, before any reference is shared. Main thread only. */
void createAtomicImpl();

/** Frees the process-wide table. Call once, after every thread has stopped using it. Main thread only. */
void deleteAtomicImpl();

/** The table in force, or null outside its lifetime. Any thread. */
AtomicImpl* getAtomicImpl() noexcept;

// Forwarders to the process-wide table; any thread, lock-free, while the table exists.
int32_t atomicIncrement32 (int32_t* location) noexcept;
int64_t atomicIncrement64 (int64_t* location) noexcept;
int32_t atomicDecrement32 (int32_t* location) noexcept;
int64_t atomicDecrement64 (int64_t* location) noexcept;
int32_t atomicExchange32 (int32_t* location, int32_t newValue) noexcept;
int64_t atomicExchange64 (int64_t* location, int64_t newValue) noexcept;
float atomicExchangeFloat (float* location, float newValue) noexcept;
double atomicExchangeDouble (double* location, double newValue) noexcept;
void* atomicExchangePointer (void** location, void* newValue) noexcept;
int32_t atomicCompareAndSwap32 (int32_t* location, int32_t expected, int32_t newValue) noexcept;
int64_t atomicCompareAndSwap64 (int64_t* location, int64_t expected, int64_t newValue) noexcept;
float atomicCompareAndSwapFloat (float* location, float expected, float newValue) noexcept;
double atomicCompareAndSwapDouble (double* location, double expected, double newValue) noexcept;

/** Scoped owner of the table, for test mains and tools that run without the program shell. */
struct ScopedAtomicImpl
{
    ScopedAtomicImpl() { createAtomicImpl(); }
    ~ScopedAtomicImpl() { deleteAtomicImpl(); }
    ScopedAtomicImpl (const ScopedAtomicImpl&) = delete;
    ScopedAtomicImpl& operator= (const ScopedAtomicImpl&) = delete;
};

} // namespace sys
