// Inflate: the zlib stream format (RFC 1950) around deflate blocks (RFC 1951), written for the
// PNG decoder, which reads its compressed data in place across IDAT chunks.
#pragma once

#include <cstddef>
#include <cstdint>

// Supplies the compressed bytes in segments (PNG spreads one stream over several chunks).
// Once the source runs dry the inflater reads zero bits, so a truncated stream fails at one of
// its checks rather than reading past anything.
class InflateSource {
public:
    virtual ~InflateSource() = default;
    // The next segment, which may be empty; false when there is none.
    virtual bool NextSegment(const uint8_t*& data, size_t& size) = 0;
};

// Inflates one zlib stream into out[0, outSize). True only when every block is well formed,
// no byte would land outside the buffer, the Adler-32 trailer matches, and exactly outSize
// bytes were produced. Codes decode exactly as a bit-by-bit canonical decoder would, except
// that an over-subscribed code (more codes than its lengths can hold) is refused outright.
bool InflateZlib(InflateSource& source, uint8_t* out, size_t outSize);

// Adler-32 of RFC 1950, continued from adler (1 for a fresh sum).
uint32_t ZlibAdler32(const uint8_t* data, size_t size, uint32_t adler = 1);

// CRC-32 of ISO 3309 / PNG: reflected polynomial 0xEDB88320, initial all ones, final inversion.
uint32_t PngCrc32(const uint8_t* data, size_t size);
