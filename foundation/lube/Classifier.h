#pragma once

#include <juce_core/juce_core.h>

namespace lube
{

class Value;
class Values;

/** Sorts values into classes: it learns classes from the values it is shown and lists them. Thread that
    owns the classifier. */
class Classifier
{
public:
    /** Destroys the classifier and its lists. */
    virtual ~Classifier() = default;

    /** Adds the value's class, once. Thread that owns the classifier. */
    virtual void classify (const Value& value) = 0;

    /** The classes in order, as a list owned by the classifier and valid until the next call or its
        destruction. Thread that owns the classifier. */
    virtual const Values& getClasses() = 0;

    /** Replaces the classes with those of the list's values; answers the number of values in the list.
        Thread that owns the classifier. */
    virtual int setClasses (const Values& values) = 0;

    /** Whether the value's class is known. Thread that owns the classifier. */
    virtual bool contains (const Value& value) const = 0;

private:
    JUCE_LEAK_DETECTOR (Classifier)
};

} // namespace lube
