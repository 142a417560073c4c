#pragma once
// An engine class that shows its data, and one that keeps it.
class COpenPart {
public:
    void Reset();
    static constexpr int kLimit = 4;
    int m_count = 0;
};

class CClosedPart {
public:
    int GetCount() const { return m_count; }

private:
    int m_count = 0;
};
