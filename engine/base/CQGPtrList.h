#pragma once
// The engine's intrusive pointer list: nodes {item, next, previous} between a head and a tail.
// New items go to the head, so a walk from the head visits the newest first. The list owns its
// nodes; an owning list (CQGOwnerList) owns its items too, each node holding its item's
// unique_ptr, and frees an item with its node. A walk that may remove the current item keeps
// the next node first.
#include <cstddef>
#include <memory>
#include <type_traits>

template <class T, bool Owning = false>
class CQGPtrList {
    struct NoOwner {
        explicit NoOwner(T*) {}
    };
    using Owner = std::conditional_t<Owning, std::unique_ptr<T>, NoOwner>;

public:
    struct Node {
        T* item;
        Node* next;
        Node* previous;
        [[no_unique_address]] Owner owner;
    };

    CQGPtrList() = default;
    CQGPtrList(const CQGPtrList&) = delete;
    CQGPtrList& operator=(const CQGPtrList&) = delete;
    ~CQGPtrList() { RemoveAll(); }

    Node* GetHead() const noexcept { return m_head; }
    Node* GetTail() const noexcept { return m_tail; }
    bool IsEmpty() const noexcept { return m_head == nullptr; }
    int GetCount() const noexcept { return m_count; }

    // Puts item in front of every other; an item may be added more than once (not to an
    // owning list).
    Node* AddHead(T* item)
        requires(!Owning)
    {
        return LinkHead(item);
    }
    Node* AddHead(std::unique_ptr<T> item)
        requires Owning
    {
        return LinkHead(item.release());
    }
    Node* AddTail(T* item)
        requires(!Owning)
    {
        return LinkTail(item);
    }
    Node* AddTail(std::unique_ptr<T> item)
        requires Owning
    {
        return LinkTail(item.release());
    }
    // Links item before the first node holding before; at the tail when before is absent.
    Node* InsertBefore(T* item, const T* before)
        requires(!Owning)
    {
        return LinkBefore(item, before);
    }
    Node* InsertBefore(std::unique_ptr<T> item, const T* before)
        requires Owning
    {
        return LinkBefore(item.release(), before);
    }

    Node* Find(const T* item) const noexcept
    {
        for (Node* node = m_head; node; node = node->next)
            if (node->item == item)
                return node;
        return nullptr;
    }

    bool Contains(const T* item) const noexcept { return Find(item) != nullptr; }

    // Unlinks the node; an owning list frees its item with it.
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

    // Removes the newest node of item (an owning list frees it); false when item is not there.
    bool Remove(const T* item) noexcept
    {
        Node* node = Find(item);
        if (!node)
            return false;
        RemoveNode(node);
        return true;
    }

    // Unlinks the first node holding item and deletes the item; an absent item changes nothing.
    bool RemoveAndDelete(T* item)
    {
        Node* node = Find(item);
        if (!node)
            return false;
        RemoveNode(node);
        if constexpr (!Owning)
            delete item;
        return true;
    }

    // Deletes every item and empties the list.
    void DeleteAll()
    {
        while (m_head) {
            T* item = m_head->item;
            RemoveNode(m_head);
            if constexpr (!Owning)
                delete item;
        }
    }

    // Empties the list; an owning list frees its items.
    void RemoveAll() noexcept
    {
        while (m_head)
            RemoveNode(m_head);
    }

private:
    Node* LinkHead(T* item)
    {
        Node* node = new Node{item, m_head, nullptr, Owner(item)};
        if (m_head)
            m_head->previous = node;
        else
            m_tail = node;
        m_head = node;
        ++m_count;
        return node;
    }

    Node* LinkBefore(T* item, const T* before)
    {
        Node* at = before ? Find(before) : nullptr;
        if (!at)
            return LinkTail(item);
        Node* node = new Node{item, at, at->previous, Owner(item)};
        if (at->previous)
            at->previous->next = node;
        else
            m_head = node;
        at->previous = node;
        ++m_count;
        return node;
    }

    Node* LinkTail(T* item)
    {
        Node* node = new Node{item, nullptr, m_tail, Owner(item)};
        if (m_tail)
            m_tail->next = node;
        else
            m_head = node;
        m_tail = node;
        ++m_count;
        return node;
    }

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    int m_count = 0;
};

// A list that owns its items: added as unique_ptr, freed when their node goes.
template <class T>
using CQGOwnerList = CQGPtrList<T, true>;
