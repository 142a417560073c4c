// Our XML reader against expat on the same 5 MB of layer-like XML. Expat is measured twice: with
// handlers that build the tree ours builds, the same way (per element one block holding its
// name, attributes, texts and child pointers, the parts gathered in reused per-depth frames), and
// tokenizing only.
//
// Both sides run on one steady allocator: main() tunes glibc's malloc so that freed memory stays
// in the heap (no trimming, no per-block mappings), or each parse would mostly time the kernel
// taking the heap back and handing it out again.
#include "BenchSupport.h"

#include "engine/base/CQGXMLElement.h"

#include <benchmark/benchmark.h>
#include <expat.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string& LayerLikeDocument()
{
    static const std::string doc = [] {
        std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Layer Name=\"Bench\" Width=\"1024\">\n";
        char line[512];
        for (int i = 0; s.size() < 5u << 20; ++i) {
            std::snprintf(line, sizeof line,
                          "  <Group ID=\"GRP_%d\" x=\"%d\" y=\"%d\" Alpha=\"255\">\n"
                          "    <Image ID=\"IMG_ITEM_%d\" Src=\"\\Data\\Scenes\\Hall\\item%d.png\" x=\"%d\" y=\"%d\" "
                          "DelayLoad=\"auto\" LoadAlpha=\"true\"/>\n"
                          "    <Text ID=\"TEXT_%d\" Font=\"FONT_MAIN\" Color=\"255,128,%d\" Align=\"ALIGN_CENTER\">"
                          "Item number %d &amp; friends</Text>\n"
                          "    <!-- placement %d -->\n"
                          "  </Group>\n",
                          i, i % 1024, i % 768, i, i, i % 1000, i % 700, i, i % 256, i, i);
            s += line;
        }
        s += "</Layer>\n";
        return s;
    }();
    return doc;
}

void BM_OurReader(benchmark::State& state)
{
    const std::string& doc = LayerLikeDocument();
    for (auto _ : state) {
        CQGXMLParseResult result;
        CQGXMLElement root = CQGXMLElement::ParseDocument(doc.c_str(), &result);
        if (result.error != 0)
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(root.GetChildCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}

// The tree ours builds: one block per element with its name, attribute names and values, texts
// (trimmed of surrounding white space) and children, the parts gathered in a frame per depth
// that is reused from element to element.
struct Element {
    const char* name;
    int attributeCount, textCount, childCount;
    const char** attributes; // name, value, name, value...
    const char** texts;
    Element** children;
};

struct Frame {
    std::string chars;                   // every string of the element, NUL-terminated
    std::vector<size_t> attributes, texts; // offsets into chars
    std::vector<Element*> children;
    std::string pending;                 // text not yet ended by a tag
    void Clear()
    {
        chars.clear();
        attributes.clear();
        texts.clear();
        children.clear();
        pending.clear();
    }
};

struct TreeBuilder {
    std::vector<Frame> frames{1};
    size_t depth = 0;
    Element* root = nullptr;
};

void FlushText(Frame& f)
{
    const size_t b = f.pending.find_first_not_of(" \t\r\n");
    if (b != std::string::npos) {
        const size_t e = f.pending.find_last_not_of(" \t\r\n");
        f.texts.push_back(f.chars.size());
        f.chars.append(f.pending, b, e - b + 1).push_back('\0');
    }
    f.pending.clear();
}

Element* FinishElement(Frame& f)
{
    const size_t pointers = f.attributes.size() + f.texts.size() + f.children.size();
    const size_t size = sizeof(Element) + pointers * sizeof(void*) + f.chars.size();
    char* block = static_cast<char*>(std::malloc(size));
    auto* e = new (block) Element{};
    auto** slots = reinterpret_cast<const char**>(block + sizeof(Element));
    char* chars = block + sizeof(Element) + pointers * sizeof(void*);
    std::memcpy(chars, f.chars.data(), f.chars.size());
    e->name = chars;
    e->attributeCount = int(f.attributes.size() / 2);
    e->attributes = slots;
    for (size_t i = 0; i < f.attributes.size(); ++i)
        slots[i] = chars + f.attributes[i];
    e->textCount = int(f.texts.size());
    e->texts = slots + f.attributes.size();
    for (size_t i = 0; i < f.texts.size(); ++i)
        e->texts[i] = chars + f.texts[i];
    e->childCount = int(f.children.size());
    e->children = reinterpret_cast<Element**>(block + sizeof(Element) + (f.attributes.size() + f.texts.size()) * sizeof(void*));
    for (size_t i = 0; i < f.children.size(); ++i)
        e->children[i] = f.children[i];
    return e;
}

void FreeTree(Element* e)
{
    if (!e)
        return;
    for (int i = 0; i < e->childCount; ++i)
        FreeTree(e->children[i]);
    std::free(e);
}

void XMLCALL Start(void* data, const XML_Char* name, const XML_Char** attrs)
{
    auto* b = static_cast<TreeBuilder*>(data);
    FlushText(b->frames[b->depth]);
    if (++b->depth == b->frames.size())
        b->frames.emplace_back();
    Frame& f = b->frames[b->depth];
    f.Clear();
    f.chars.append(name).push_back('\0');
    for (int i = 0; attrs[i]; ++i) {
        f.attributes.push_back(f.chars.size());
        f.chars.append(attrs[i]).push_back('\0');
    }
}

void XMLCALL End(void* data, const XML_Char*)
{
    auto* b = static_cast<TreeBuilder*>(data);
    Frame& f = b->frames[b->depth];
    FlushText(f);
    Element* e = FinishElement(f);
    --b->depth;
    if (b->depth == 0)
        b->root = e;
    else
        b->frames[b->depth].children.push_back(e);
}

void XMLCALL Chars(void* data, const XML_Char* s, int len)
{
    auto* b = static_cast<TreeBuilder*>(data);
    b->frames[b->depth].pending.append(s, static_cast<size_t>(len));
}

void BM_ExpatTree(benchmark::State& state)
{
    const std::string& doc = LayerLikeDocument();
    for (auto _ : state) {
        TreeBuilder builder;
        XML_Parser p = XML_ParserCreate(nullptr);
        XML_SetUserData(p, &builder);
        XML_SetElementHandler(p, Start, End);
        XML_SetCharacterDataHandler(p, Chars);
        if (XML_Parse(p, doc.data(), static_cast<int>(doc.size()), 1) != XML_STATUS_OK)
            state.SkipWithError("expat failed");
        XML_ParserFree(p);
        benchmark::DoNotOptimize(builder.root);
        FreeTree(builder.root);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}

void BM_ExpatTokensOnly(benchmark::State& state)
{
    const std::string& doc = LayerLikeDocument();
    for (auto _ : state) {
        XML_Parser p = XML_ParserCreate(nullptr);
        if (XML_Parse(p, doc.data(), static_cast<int>(doc.size()), 1) != XML_STATUS_OK)
            state.SkipWithError("expat failed");
        XML_ParserFree(p);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}

} // namespace

BENCHMARK(BM_OurReader)->Name("xml_layer_5mb/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpatTree)->Name("xml_layer_5mb/expat")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpatTokensOnly)->Name("xml_layer_5mb_tokens_only/expat")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The steady allocator of both sides (see the top of the file).
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TOP_PAD, 64 << 20);
    bench::SummaryReporter reporter({{"xml_layer_5mb", "expat", 1.0}});
    return bench::RunAll(argc, argv, reporter);
}
