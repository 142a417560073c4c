// Our XML reader against expat on the same 5 MB of layer-like XML. Expat is measured twice: with
// handlers that build a tree like ours (names, attributes and text copied), and tokenizing only.
#include "engine/base/CQGXMLElement.h"

#include <benchmark/benchmark.h>
#include <expat.h>

#include <cstdio>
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

// A tree comparable to ours: per element its name, attributes, texts and children.
struct Node {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<std::string> texts;
    std::vector<std::unique_ptr<Node>> children;
    Node* parent = nullptr;
    std::string pending;
};

struct TreeBuilder {
    Node root;
    Node* current = &root;
};

void FlushText(Node* n)
{
    if (n->pending.empty())
        return;
    size_t b = n->pending.find_first_not_of(" \t\r\n");
    if (b != std::string::npos) {
        size_t e = n->pending.find_last_not_of(" \t\r\n");
        n->texts.push_back(n->pending.substr(b, e - b + 1));
    }
    n->pending.clear();
}

void XMLCALL Start(void* data, const XML_Char* name, const XML_Char** attrs)
{
    auto* b = static_cast<TreeBuilder*>(data);
    FlushText(b->current);
    auto node = std::make_unique<Node>();
    node->name = name;
    for (int i = 0; attrs[i]; i += 2)
        node->attributes.emplace_back(attrs[i], attrs[i + 1]);
    node->parent = b->current;
    Node* raw = node.get();
    b->current->children.push_back(std::move(node));
    b->current = raw;
}

void XMLCALL End(void* data, const XML_Char*)
{
    auto* b = static_cast<TreeBuilder*>(data);
    FlushText(b->current);
    b->current = b->current->parent;
}

void XMLCALL Chars(void* data, const XML_Char* s, int len)
{
    static_cast<TreeBuilder*>(data)->current->pending.append(s, static_cast<size_t>(len));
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
        benchmark::DoNotOptimize(builder.root.children.size());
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

BENCHMARK(BM_OurReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpatTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpatTokensOnly)->Unit(benchmark::kMillisecond);
