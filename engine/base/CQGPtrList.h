#pragma once
// The engine's intrusive pointer list: nodes {item, next, previous} between a head and a tail.
// New items go to the head, so a walk from the head visits the newest first. The list owns its
// nodes, never the items. A walk that may remove the current item keeps the next node first.
#include <cstddef>

template <class T>
class CQGPtrList {
public:
    struct Node {
        T* item;
        Node* next;
        Node* previous;
    };

    CQGPtrList() = default;
    CQGPtrList(const CQGPtrList&) = delete;
    CQGPtrList& operator=(const CQGPtrList&) = delete;
    ~CQGPtrList() { RemoveAll(); }

    Node* GetHead() const noexcept { return m_head; }
    Node* GetTail() const noexcept { return m_tail; }
    bool IsEmpty() const noexcept { return m_head == nullptr; }
    int GetCount() const noexcept { return m_count; }

    // Puts item in front of every other; an item may be added more than once.
    Node* AddHead(T* item)
    {
        Node* node = new Node{item, m_head, nullptr};
        if (m_head)
            m_head->previous = node;
        else
            m_tail = node;
        m_head = node;
        ++m_count;
        return node;
    }

    Node* Find(const T* item) const noexcept
    {
        for (Node* node = m_head; node; node = node->next)
            if (node->item == item)
                return node;
        return nullptr;
    }

    bool Contains(const T* item) const noexcept { return Find(item) != nullptr; }

    void RemoveNode(Node* node) noexcept
    {
        if (node->previous)
            node->previous->next = node->next;
        else
            m_head = node->next;
        if (node->next)
            node->next->previous = node->previous;
        else
            m_tail = node->previous;
        delete node;
        --m_count;
    }

    // Removes the newest node of item; false when item is not in the list.
    bool Remove(const T* item) noexcept
    {
        Node* node = Find(item);
        if (!node)
            return false;
        RemoveNode(node);
        return true;
    }

    // Links item before the first node holding before; at the tail when before is absent.
    Node* InsertBefore(T* item, const T* before)
    {
        Node* at = before ? Find(before) : nullptr;
        if (!at)
            return AddTail(item);
        Node* node = new Node{item, at, at->previous};
        if (at->previous)
            at->previous->next = node;
        else
            m_head = node;
        at->previous = node;
        ++m_count;
        return node;
    }

    Node* AddTail(T* item)
    {
        Node* node = new Node{item, nullptr, m_tail};
        if (m_tail)
            m_tail->next = node;
        else
            m_head = node;
        m_tail = node;
        ++m_count;
        return node;
    }

    // Unlinks the first node holding item and deletes the item; an absent item changes nothing.
    bool RemoveAndDelete(T* item)
    {
        Node* node = Find(item);
        if (!node)
            return false;
        RemoveNode(node);
        delete item;
        return true;
    }

    // The same for plain records: the item is freed without a virtual destructor.
    bool RemoveAndFree(T* item)
    {
        return RemoveAndDelete(item);
    }

    // Deletes every item and empties the list.
    void DeleteAll()
    {
        while (m_head) {
            T* item = m_head->item;
            RemoveNode(m_head);
            delete item;
        }
    }

    void RemoveAll() noexcept
    {
        while (m_head)
            RemoveNode(m_head);
    }

private:
    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    int m_count = 0;
};
