#pragma once

#include <BinaryData.h>
#include <juce_graphics/juce_graphics.h>

/** A picture of the embedded set by its BinaryData identifier, decoded as the editor decodes
    it; an invalid image when there is none. */
inline juce::Image loadEmbeddedPicture (const char* identifier)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (identifier, size);
    return data != nullptr && size > 0 ? juce::ImageCache::getFromMemory (data, size) : juce::Image();
}
