// A binary file written big-endian through the safe save, gathered in a
// buffer and handed to the file in large pieces (LightWave and Imagine).
#pragma once

#include <stdint.h>
#include <string.h>

#include <vector>

#include "plugins/support/plugsup.h"

struct BigEndianWriter {
    SafeFile file;
    std::vector<uint8_t> buffer;
    void flush()
    {
        WriteSafe(&file, buffer.data(), buffer.size());
        buffer.clear();
    }
    void bytes(const void* data, size_t size)
    {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        buffer.insert(buffer.end(), p, p + size);
        if (buffer.size() >= (1u << 16))
            flush();
    }
    void id(const char* four) { bytes(four, 4); }
    void u8(uint8_t v) { bytes(&v, 1); }
    void u16(uint16_t v)
    {
        const uint8_t b[2] = {uint8_t(v >> 8), uint8_t(v)};
        bytes(b, 2);
    }
    void u32(uint32_t v)
    {
        uint8_t b[4];
        PutU32BE(b, v);
        bytes(b, 4);
    }
    void f32(float v)
    {
        uint32_t bits;
        memcpy(&bits, &v, sizeof bits);
        u32(bits);
    }
};
