#pragma once

#include "foundation/lube/ObjectInterface.h"

#include <juce_core/juce_core.h>

namespace lube
{

class Classifier;

/** An object that makes classifiers of its kind. */
class Classifiable : public ObjectInterface
{
public:
    /** A new classifier, owned by the caller. Any thread. */
    [[nodiscard]] virtual Classifier* createClassifier() const = 0;

private:
    JUCE_LEAK_DETECTOR (Classifiable)
};

} // namespace lube
