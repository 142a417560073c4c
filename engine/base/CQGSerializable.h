#pragma once
// Base of every saved object. One Serialize both writes and reads: it hands each field to the
// stream in a fixed order, and the stream's mode decides the direction.

class CQGStream;

class CQGSerializable {
public:
    virtual ~CQGSerializable() = default;
    virtual void Serialize(CQGStream& stream) = 0;

protected:
    CQGSerializable() = default;
    CQGSerializable(const CQGSerializable&) = default;
    CQGSerializable& operator=(const CQGSerializable&) = default;
};
