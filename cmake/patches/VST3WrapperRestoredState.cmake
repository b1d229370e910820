# Changes to JUCE's VST3 wrapper (juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp), applied
# by cmake/PatchedPluginClient.cmake. Each call names the exact JUCE code it replaces; the
# configure step fails if that code is not found exactly once. Each change carries a
# "MORVELTA:" comment in the generated file.

# A negative size from a caller would become a huge unsigned one below.
morvelta_replace_once (morvelta_wrapper "the state size as an unsigned number" [==[
        auto size = (uint64) sizeAsInt;
]==] [==[
        auto size = (uint64) jmax (0, sizeAsInt); // MORVELTA: never negative
]==])

# The private-data length before the marker comes from the host's copy of the state. Taking it
# off without a check wraps `size` around, and the wrapper then reads far outside the block.
morvelta_replace_once (morvelta_wrapper "taking the private data off the end of the state" [==[
                privateDataSize = ByteOrder::swapIfBigEndian (privateDataSize);
                size -= privateDataSize + jucePrivDataIdentifierSize + sizeof (uint64);

                if (privateDataSize > 0)
                    setJucePrivateStateInformation (buffer + size, static_cast<int> (privateDataSize));

                size -= sizeof (uint64);
            }
]==] [==[
                privateDataSize = ByteOrder::swapIfBigEndian (privateDataSize);

                // MORVELTA: the trailer is taken off only when the private data and the zero word
                // before it fit inside the block. Otherwise the whole block goes to the plug-in,
                // whose own state reader decides what to make of it.
                const auto trailerSize = jucePrivDataIdentifierSize + 2 * sizeof (uint64);

                if (size >= trailerSize && privateDataSize <= size - trailerSize)
                {
                    size -= privateDataSize + jucePrivDataIdentifierSize + sizeof (uint64);

                    if (privateDataSize > 0)
                        setJucePrivateStateInformation (buffer + size, static_cast<int> (privateDataSize));

                    size -= sizeof (uint64);
                }
            }
]==])

# ValueTree::readFromData trusts every count in the private data: a damaged count makes it loop
# for minutes or allocate gigabytes. The bytes are walked first and read only when they fit.
morvelta_replace_once (morvelta_wrapper "reading the bypass value from the private data" [==[
            if (comPluginInstance->getBypassParameter() != nullptr)
            {
                auto privateData = ValueTree::readFromData (data, static_cast<size_t> (sizeInBytes));
                setBypassed (static_cast<bool> (privateData.getProperty ("Bypass", var (false))));
            }
        }
    }
]==] [==[
            if (comPluginInstance->getBypassParameter() != nullptr)
            {
                // MORVELTA: only data whose every count fits in it reaches ValueTree's reader.
                if (! PrivateDataCheck { static_cast<const uint8*> (data), static_cast<size_t> (sizeInBytes) }.isReadable())
                    return;

                auto privateData = ValueTree::readFromData (data, static_cast<size_t> (sizeInBytes));
                setBypassed (static_cast<bool> (privateData.getProperty ("Bypass", var (false))));
            }
        }
    }

    /*  MORVELTA: walks the layout of ValueTree::writeToStream and var::writeToStream exactly as
        ValueTree::readFromStream reads it, and accepts the data only when every string ends
        inside it and every count fits in the bytes left. A counted item takes at least one byte,
        so this walk and JUCE's read after it both stay within the size of the data. Trees nest
        one level deep here; anything deeper than maxDepth is refused to bound the recursion.
    */
    struct PrivateDataCheck
    {
        const uint8* data;
        size_t size;
        size_t pos = 0;

        static constexpr int maxDepth = 16;

        bool isReadable()
        {
            bool isValid = false;
            return data != nullptr && tree (0, isValid);
        }

        size_t left() const noexcept { return size - pos; }

        bool skip (size_t numBytes)
        {
            if (numBytes > left())
                return false;

            pos += numBytes;
            return true;
        }

        // InputStream::readString: a zero-terminated string.
        bool string (bool& isEmpty)
        {
            const auto* end = static_cast<const uint8*> (std::memchr (data + pos, 0, left()));

            if (end == nullptr)
                return false;

            isEmpty = (end == data + pos);
            pos = static_cast<size_t> (end - data) + 1;
            return true;
        }

        // InputStream::readCompressedInt, refusing negative values and counts beyond the data.
        bool count (int& result)
        {
            result = 0;

            if (left() == 0)
                return false;

            const auto sizeByte = data[pos++];

            if (sizeByte == 0)
                return true;

            const auto numBytes = static_cast<size_t> (sizeByte & 0x7f);

            if (numBytes > 4 || (sizeByte & 0x80) != 0 || numBytes > left())
                return false;

            uint32 value = 0;

            for (size_t i = 0; i < numBytes; ++i)
                value |= static_cast<uint32> (data[pos++]) << (8 * i);

            if (value > left())
                return false;

            result = static_cast<int> (value);
            return true;
        }

        // var::readFromStream; the markers are those of juce_Variant.cpp.
        bool value (int depth)
        {
            int numBytes = 0;

            if (depth > maxDepth || ! count (numBytes))
                return false;

            if (numBytes == 0)
                return true;

            if (left() == 0)
                return false;

            switch (data[pos++])
            {
                case 1:  return skip (4);   // int
                case 2:                     // true
                case 3:  return true;       // false
                case 4:                     // double
                case 6:  return skip (8);   // int64
                case 7:                     // array
                {
                    int numElements = 0;

                    if (! count (numElements))
                        return false;

                    for (int i = 0; i < numElements; ++i)
                        if (! value (depth + 1))
                            return false;

                    return true;
                }
                default: return skip (static_cast<size_t> (numBytes - 1)); // string, binary, other
            }
        }

        bool tree (int depth, bool& isValid)
        {
            bool typeIsEmpty = true;

            if (depth > maxDepth || ! string (typeIsEmpty))
                return false;

            isValid = ! typeIsEmpty;

            if (! isValid)
                return true; // the reader returns an invalid tree here

            int numProperties = 0;

            if (! count (numProperties))
                return false;

            for (int i = 0; i < numProperties; ++i)
            {
                bool nameIsEmpty = true;

                if (! string (nameIsEmpty))
                    return false;

                if (! nameIsEmpty && ! value (depth + 1))
                    return false;
            }

            int numChildren = 0;

            if (! count (numChildren))
                return false;

            for (int i = 0; i < numChildren; ++i)
            {
                bool childIsValid = false;

                if (! tree (depth + 1, childIsValid))
                    return false;

                if (! childIsValid)
                    break; // the reader stops reading this tree's children here
            }

            return true;
        }
    };
]==])
