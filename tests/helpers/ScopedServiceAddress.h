#pragma once

#include "announcements/AnnouncementService.h"

/** Points the announcement requests of this test program at a local server for its lifetime,
    then back at the build setting. */
class ScopedServiceAddress
{
public:
    explicit ScopedServiceAddress (const juce::String& baseAddress)
    {
        AnnouncementService::setBaseAddressForTests (baseAddress);
    }

    ~ScopedServiceAddress() { AnnouncementService::setBaseAddressForTests ({}); }

    JUCE_DECLARE_NON_COPYABLE (ScopedServiceAddress)
};
