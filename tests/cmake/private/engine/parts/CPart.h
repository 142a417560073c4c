#pragma once
// An engine class that shows its data, one that keeps it, and a record of plain values whose
// member is named like one of the first.
class COpenPart {
public:
    void Reset();
    static constexpr int kLimit = 4;
    int m_count = 0;
    int m_size = 0;
};

class CClosedPart {
public:
    int GetCount() const { return m_count; }

private:
    int m_count = 0;
};

class CPartSize {
public:
    int m_size = 0;
};
