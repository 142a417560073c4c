/*
 * Loads a text file whole and hands it out line by line. Load fills a buffer from the resource
 * manager that the object must free, while LoadResource54 points into memory that the installed
 * lookup function supplies and must not free it. ReadLine keeps no position of its own: the caller
 * holds pos, starts it at 0 and passes it back until false comes.
 */
#include "engine/base/CQGTextFile.h"

#include "engine/base/CQGResourceManager.h"
#include "engine/base/ProgramFolder.h"

#include <climits>
#include <cstring>

namespace {

CQGBuiltInResourceLookup g_lookup = nullptr;

} // namespace

void SetBuiltInResourceLookup(CQGBuiltInResourceLookup lookup)
{
    g_lookup = lookup;
}

CQGTextFile::~CQGTextFile()
{
    Free();
}

void CQGTextFile::Free()
{
    // A built-in resource is borrowed, so just the buffers from ReadFile go back to the manager.
    if (m_owned)
        CQGResourceManager::FreeBuffer(const_cast<uint8_t*>(m_data));
    m_data = nullptr;
    m_owned = false;
    m_size = 0;
}

bool CQGTextFile::Load(const char* path)
{
    Free();
    if (path == nullptr)
        return false;
    const CQGString& folder = GetProgramFolder();
    CQGString full(path);
    if (std::strncmp(path, folder.c_str(), static_cast<size_t>(folder.GetLength())) != 0)
        full = CQGString::ConcatText(folder, path);
    CQGResourceManager* manager = CQGResourceManager::GetEngineManager();
    if (manager == nullptr)
        return false;
    uint32_t size = 0;
    uint8_t* data = manager->ReadFile(full.c_str(), &size);
    if (data == nullptr)
        return false;
    // Sizes and positions are int here, so a larger file is given back and refused.
    if (size > static_cast<uint32_t>(INT_MAX)) {
        CQGResourceManager::FreeBuffer(data);
        return false;
    }
    m_data = data;
    m_owned = true;
    m_size = static_cast<int>(size);
    m_encoding = 1;
    return true;
}

bool CQGTextFile::LoadResource54(const void* /*module*/)
{
    Free();
    const uint8_t* data = nullptr;
    size_t size = 0;
    if (g_lookup == nullptr || !g_lookup("TXT", 54, &data, &size) || data == nullptr || size > INT_MAX)
        return false;
    m_data = data;
    m_owned = false;
    m_size = static_cast<int>(size);
    m_encoding = 1;
    return true;
}

bool CQGTextFile::ReadLine(CQGString& line, int& pos) const
{
    if (pos < 0 || pos >= m_size)
        return false;
    int end = pos;
    while (end < m_size && m_data[end] != '\r' && m_data[end] != '\n' && m_data[end] != 0)
        ++end;
    line.Clear();
    line.AppendBytes(reinterpret_cast<const char*>(m_data) + pos, end - pos);
    if (end >= m_size) {
        pos = m_size;
        return true;
    }
    // Steps over the byte that ended the line: "a\r\n\r\nb" gives "a" with pos 5, then "b" with
    // pos 6.
    ++end;
    while (end < m_size && (m_data[end] == '\r' || m_data[end] == '\n'))
        ++end;
    pos = end;
    return true;
}
