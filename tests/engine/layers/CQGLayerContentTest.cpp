/*
 * Feeds small layer documents to the content reader and checks what comes out: static items,
 * groups, delayed images, constants, packed cells, fonts and sounds. Most tests pass a string to
 * the fixture's Read and then query the returned content object, or the fixture's media, sound and
 * display objects that received the resources. Files written to the fixture's folder stand behind
 * pictures, includes, the global content and the layers opened by path. Names in the documents
 * become numbers through GetResourceId, so results are matched by id. The fixture's loaded flag
 * tells whether the last Read succeeded.
 */
#include "ContentFixture.h"

#include "engine/layers/CQGLayer.h"

namespace {

using LayerContentTest = ContentFixture;

TEST_F(LayerContentTest, DispatchTakesNamesInOrderAndUnknownElementsAreTransparent)
{
    // The font has to exist here. A Text with an unknown font yields no item anyway, so without
    // this the missing text item would prove nothing about the effect element around it.
    AddFont("F");
    auto c = Read("<Layer>"
                  "<AnimationEffect ID=\"E\"><Text FontID=\"F\" x=\"1\" y=\"1\" Display=\"in effect\"/>"
                  "<Button Src=\"b.png\" x=\"1\" y=\"1\"/></AnimationEffect>"
                  "<AnimationFile ID=\"A\" Src=\"a.bin\"><Image Src=\"f0.png\" x=\"1\" y=\"1\"/>"
                  "<Frame Src=\"f1.png\"/><Picture Src=\"f2.png\" ID=\"FRAME2\"/></AnimationFile>"
                  "<Wrapper><Deeper><IMAGE Src=\"s.png\" ID=\"STATIC\" x=\"3\" y=\"4\"/></Deeper></Wrapper>"
                  "</Layer>");
    EXPECT_TRUE(loaded);
    // The size assertion below ends the test on a mismatch, which keeps the indexing and the casts
    // after it within the list.
    const auto items = Items(*c);
    ASSERT_EQ(items.size(), 2u); // the effect and the animation file; no button
    auto* effect = static_cast<CQGLayerItemAnimationEffect*>(items[0]);
    EXPECT_EQ(effect->type, LAYER_ITEM_ANIMATION_EFFECT);
    // "Text" there is effect content of no known kind: no text, no static item.
    EXPECT_EQ(effect->contentKind, 0);
    EXPECT_EQ(effect->text, "");
    auto* file = static_cast<CQGLayerItemAnimationFile*>(items[1]);
    EXPECT_EQ(file->type, LAYER_ITEM_ANIMATION_FILE);
    // "Image" and any unknown name are frame images there; "Frame" is still a keyframe.
    ASSERT_EQ(file->frameImages.size(), 2u);
    // This image has no ID, so it gets a generated resource id and just a lower bound can be
    // checked. The second one is found by its name.
    EXPECT_GE(file->frameImages[0], kFirstFreshResourceId);
    EXPECT_EQ(file->frameImages[1], GetResourceId("FRAME2"));

    // Only the image under the unknown elements is a static item.
    const auto statics = Statics(*c);
    ASSERT_EQ(statics.size(), 1u);
    // The element is written IMAGE, so this also shows that element names match without regard to
    // case.
    EXPECT_EQ(statics[0]->type, LAYER_ITEM_IMAGE);
    EXPECT_EQ(statics[0]->id, GetResourceId("STATIC"));
    EXPECT_EQ(statics[0]->x, 3);
    EXPECT_EQ(statics[0]->y, 4);
}

// A static image needs a picture and both coordinates, while a text needs a known font and gets by
// with y alone. Of the six elements, the second image and the first two texts become items.
TEST_F(LayerContentTest, StaticItemAttributesAndTheirDefaults)
{
    AddFont("F");
    auto c = Read("<Layer>"
                  "<Image Src=\"a.png\" ID=\"ONLY_REGISTERED\" x=\"5\"/>"
                  "<Image Src=\"b.png\" x=\"1\" y=\"2\" Alpha=\"0x80\" Visible=\"yes\" xScale=\"2\" Rotate=\"90\"/>"
                  "<Image x=\"1\" y=\"2\"/>" // no picture at all: nothing
                  "<Text FontID=\"F\" y=\"7\" Display=\"hidden\"/>"
                  "<Text FontID=\"F\" y=\"7\" Visible=\"TRUE\" Display=\"shown\" ID=\"T\" Align=\"ALIGN_RIGHT\"/>"
                  "<Text FontID=\"UNKNOWN\" x=\"1\" y=\"1\" Display=\"no font\"/>"
                  "</Layer>");
    // The image without y registered its picture under its ID, at once.
    const int32_t registered = GetResourceId("ONLY_REGISTERED");
    EXPECT_GE(registered, kFirstFreshResourceId);
    // Without a DelayLoad attribute the picture does not go on the delayed list, even though no
    // item was made from it.
    EXPECT_TRUE(c->GetDelayedImages().empty());

    const auto statics = Statics(*c);
    ASSERT_EQ(statics.size(), 3u);
    EXPECT_EQ(statics[0]->alpha, 0); // "0x80" reads as decimal 0
    EXPECT_TRUE(statics[0]->visible); // "yes" leaves the default
    EXPECT_FLOAT_EQ(statics[0]->xScale, 2.0f);
    // The scales are independent: giving xScale alone leaves yScale at 1.
    EXPECT_FLOAT_EQ(statics[0]->yScale, 1.0f);
    EXPECT_FLOAT_EQ(statics[0]->rotation, 90.0f);
    EXPECT_NE(statics[0]->id, registered);

    auto* hidden = static_cast<CQGLayerItemText*>(statics[1]);
    // A text without Visible starts hidden, whereas the image above stays visible when its value
    // is not understood. The default depends on the kind of item.
    EXPECT_FALSE(hidden->visible);
    EXPECT_EQ(hidden->text, "hidden");
    // A text without an ID gets -1, unlike an image, which takes the id of its picture.
    EXPECT_EQ(hidden->id, -1);
    EXPECT_EQ(hidden->alignment, 1);
    auto* shown = static_cast<CQGLayerItemText*>(statics[2]);
    EXPECT_TRUE(shown->visible);
    EXPECT_EQ(shown->x, 0);
    EXPECT_EQ(shown->id, GetResourceId("T"));
    // ALIGN_RIGHT reads as 2; the text without Align above got 1.
    EXPECT_EQ(shown->alignment, 2);
    // The item holds the font object itself, already looked up from its FontID, and not the id.
    EXPECT_EQ(shown->font, display.GetFont(GetResourceId("F")));
}

TEST_F(LayerContentTest, ImageReferencesResolvePathsAndEnterDelayedImages)
{
    // Of the pictures named below, this is the one put on disk. The other two are delayed, so
    // reading must succeed without their files.
    folder.Write("Data\\Pics\\g.png", "x");
    auto c = Read("<Layer Path=\"Data\">"
                  "<Group ID=\"G\" Path=\"Pics\" x=\"10\" Alpha=\"128\" Visible=\"false\">"
                  "<Image Src=\"g.png\" x=\"0\" y=\"0\"/>"
                  "<Image Src=\"auto.png\" DelayLoad=\"AUTO\" x=\"0\" y=\"0\"/>"
                  "</Group>"
                  "<PackedImage Src=\"sheet.png\" ID=\"SHEET\" DelayLoad=\"manual\">"
                  "<ImageItem ID=\"CELL\" Left=\"1\" Top=\"2\" Right=\"3\" Bottom=\"4\"/></PackedImage>"
                  "<ImageItem ID=\"STRAY\"/>"
                  "</Layer>");
    // Only the group's picture exists; its path went through the group's folder.
    ASSERT_EQ(media.images.size(), 1u);
    const auto statics = Statics(*c);
    ASSERT_EQ(statics.size(), 2u);
    // An item refers to its picture by resource id, so the two ids must be equal.
    EXPECT_EQ(media.images[0], statics[0]->id);
    CQGLayerItemGroup* group = c->GetGroups();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(statics[0]->group, group);
    EXPECT_EQ(group->id, GetResourceId("G"));
    EXPECT_EQ(group->alpha, 128);
    EXPECT_FALSE(group->visible);
    // The group stores its folder already resolved and with a closing backslash.
    EXPECT_EQ(std::string(group->path.c_str()), folder.Path("Data\\Pics\\"));
    // The alpha of 128 from the document is kept apart from the live value, so a change to 5 can
    // be undone.
    group->alpha = 5;
    group->RestoreInitialState();
    EXPECT_EQ(group->alpha, 128);

    // Delayed images, with their modes, not yet acquired.
    const CQGContentImageMap& delayed = c->GetDelayedImages();
    ASSERT_EQ(delayed.size(), 2u);
    // The static item exists before its picture is loaded, and its id is the key of the delayed
    // entry.
    EXPECT_EQ(delayed.at(statics[1]->id).loadMode, kImageLoadAuto);
    EXPECT_EQ(delayed.at(GetResourceId("SHEET")).loadMode, kImageLoadManual);
    EXPECT_FALSE(delayed.at(GetResourceId("SHEET")).acquired);

    int32_t sheet = 0;
    QGRect cell;
    // The sheet id and the rectangle are output arguments that mean something just on success, so
    // a failure has to end the test here.
    ASSERT_TRUE(c->GetPackedCell(GetResourceId("CELL"), sheet, cell, false));
    EXPECT_EQ(sheet, GetResourceId("SHEET"));
    EXPECT_EQ(cell, (QGRect{1, 2, 3, 4}));
    // STRAY stands outside a PackedImage, so it has no sheet to belong to and adds no cell.
    EXPECT_EQ(c->GetPackedCells().size(), 1u);
}

TEST_F(LayerContentTest, IncludesReadInPlaceAndSkipWhatCannotBeRead)
{
    folder.Write("Data\\Sub\\inner.xml",
                 "<?xml?><Layer x=\"50\" Path=\"Deeper\"><Constant ID=\"FROM_INCLUDE\" Type=\"INT\" Value=\"3\"/>"
                 "</Layer>");
    // A failed include also drops its child elements, while a successful one has its children read
    // as well. The leading backslash in \Data starts from the root folder.
    auto c = Read("<Layer x=\"1\" y=\"2\" Path=\"\\Data\">"
                  "<Include Src=\"missing.xml\"><Constant ID=\"NOT_READ\" Type=\"INT\" Value=\"1\"/></Include>"
                  "<Constant ID=\"AFTER_MISSING\" Type=\"INT\" Value=\"2\"/>"
                  "<Include Src=\"Sub\\inner.xml\"><Constant ID=\"CHILD\" Type=\"INT\" Value=\"4\"/></Include>"
                  "<Image Src=\"late.png\" ID=\"LATE\"/>"
                  "</Layer>");
    // A missing include below the root does not make the whole read fail.
    EXPECT_TRUE(loaded);
    EXPECT_FALSE(c->HasConstant(GetResourceId("NOT_READ")));
    EXPECT_EQ(c->GetConstantInt(GetResourceId("AFTER_MISSING"), false), 2);
    EXPECT_EQ(c->GetConstantInt(GetResourceId("FROM_INCLUDE"), false), 3);
    EXPECT_EQ(c->GetConstantInt(GetResourceId("CHILD"), false), 4);
    // The included root replaced x, kept y, and its Path now holds for the rest of the file.
    EXPECT_EQ(c->GetOriginX(), 50);
    EXPECT_EQ(c->GetOriginY(), 2);
    // Deeper is resolved against the folder in force, Data, and not against Sub, where the
    // included file lies.
    EXPECT_EQ(std::string(c->GetBasePath().c_str()), folder.Path("Data\\Deeper\\"));

    // A root that is a failing include is the one failure Load reports.
    Read("<Include Src=\"none.xml\"/>");
    EXPECT_FALSE(loaded);
}

// Two kinds of endless or overlong inclusion are tried: a file that includes itself and a long
// chain of different files. What was read before the refusal is kept.
TEST_F(LayerContentTest, IncludeCyclesAndDeepChainsAreRefused)
{
    // self.xml includes itself; chainN.xml includes chainN+1.xml, twenty deep.
    folder.Write("self.xml", "<?xml?><Layer><Constant ID=\"SELF\" Type=\"INT\" Value=\"1\"/>"
                             "<Include Src=\"self.xml\"/></Layer>");
    for (int i = 0; i < 20; ++i)
        folder.Write("chain" + std::to_string(i) + ".xml",
                     "<?xml?><Layer><Constant ID=\"C" + std::to_string(i) + "\" Type=\"INT\" Value=\"1\"/>"
                     "<Include Src=\"chain" + std::to_string(i + 1) + ".xml\"/></Layer>");
    auto c = Read("<Layer><Include Src=\"self.xml\"/><Include Src=\"chain0.xml\"/></Layer>");
    EXPECT_TRUE(c->HasConstant(GetResourceId("SELF")));
    EXPECT_TRUE(c->HasConstant(GetResourceId("C7")));
    // chain0 is the first level and chain7 the eighth, so C0 to C7 are read and chain8 would be a
    // ninth level. Reading self.xml beforehand must not use up any of these levels.
    EXPECT_FALSE(c->HasConstant(GetResourceId("C8")));
    EXPECT_EQ(kMaxLayerIncludeDepth, 8);

    // The same through an include reader serving documents from memory.
    SetLayerIncludeReader([](const char* path, CQGXMLElement& document) {
        document = CQGXMLElement::ParseDocument("<?xml?><Layer><Constant ID=\"MEM\" Type=\"INT\" Value=\"9\"/>"
                                                "<Include Src=\"again.xml\"/></Layer>");
        return std::string(path).find("again.xml") != std::string::npos;
    });
    // The served document includes itself again, so this read ends because the reader of layers
    // stops it; the function above would go on answering.
    auto m = Read("<Layer><Include Src=\"again.xml\"/></Layer>");
    EXPECT_EQ(m->GetConstantInt(GetResourceId("MEM"), false), 9);
}

TEST_F(LayerContentTest, ConstantsOfEveryKind)
{
    auto c = Read("<Layer>"
                  "<Constant ID=\"I\" Type=\"int\" Value=\"42\"/>"
                  "<Constant ID=\"I\" Type=\"INT\" Value=\"43\"/>"
                  "<Constant ID=\"R\" Type=\"RECT\" Left=\"1\" Top=\"2\" Right=\"3\" Bottom=\"4\"/>"
                  "<Constant ID=\"P\" Type=\"POINT\" x=\"5\" y=\"6\"/>"
                  "<Constant ID=\"RED\" Type=\"COLOR\" Value=\"255,0,0\"/>"
                  "<Constant ID=\"NONE\" Type=\"COLOR\"/>"
                  "<Constant ID=\"BAD\" Type=\"FLOAT\" Value=\"1\"/>"
                  "<Constant ID=\"IA\" Type=\"INT_ARRAY\"><Item Value=\"7\"/><Item/><Item Value=\"9\"/></Constant>"
                  "<Constant ID=\"RA\" Type=\"RECT_ARRAY\"><Item Left=\"1\" Bottom=\"4\"/></Constant>"
                  "<Constant ID=\"PA\" Type=\"POINT_ARRAY\"><Item x=\"1\" y=\"2\"/></Constant>"
                  "<String ID=\"S\" Display=\"text\"/><String ID=\"EMPTY\" Display=\"\"/>"
                  "<StringArray ID=\"SA\"><StringItem Display=\"a\"/><StringItem/><StringItem Display=\"c\"/>"
                  "</StringArray>"
                  "<StringMap ID=\"SM\"><StringMapItem ID=\"Key\" Display=\"1\"/>"
                  "<StringMapItem ID=\"key\" Display=\"2\"/><StringMapItem ID=\"Key\" Display=\"3\"/></StringMap>"
                  "<Item Value=\"1\"/><Frame/><StringItem/><StringMapItem ID=\"x\"/>" // no holder: nothing
                  "</Layer>");
    auto id = [](const char* name) { return GetResourceId(name); };
    EXPECT_EQ(c->GetConstantInt(id("I"), false), 43);
    EXPECT_EQ(c->GetConstantRect(id("R"), false), (QGRect{1, 2, 3, 4}));
    EXPECT_EQ(c->GetConstantPoint(id("P"), false), (QGPoint{5, 6}));
    // The red part lands in the lowest byte, so 255,0,0 is the number 255.
    EXPECT_EQ(c->GetConstantInt(id("RED"), false), 255);
    // A colour without a Value is still stored, as -1, unlike a constant of an unsupported type,
    // which is dropped.
    EXPECT_EQ(c->GetConstantInt(id("NONE"), false), -1);
    EXPECT_FALSE(c->HasConstant(id("BAD")));
    // Lookups of the wrong kind read as absent.
    EXPECT_EQ(c->GetConstantRect(id("I"), false), QGRect{});
    EXPECT_EQ(c->GetConstantInt(id("R"), false), 0);
    EXPECT_EQ(c->GetConstantPoint(id("NOWHERE"), false), QGPoint{});
    // The collection lookups take the global flag first and the id second, the reverse of the
    // other getters. An integer and a bool convert into each other silently, so swapped arguments
    // would still compile.
    EXPECT_EQ(c->GetConstantCollection(false, id("I")), nullptr);
    // The stored array is of another class, and the typed lookup answers null instead of handing
    // out a wrongly cast pointer.
    EXPECT_EQ(c->GetConstantCollectionAs<CQGLayerConstantAniSeqArray>(false, id("IA")), nullptr);

    auto* ints = c->GetConstantCollectionAs<CQGLayerConstantIntArray>(false, id("IA"));
    ASSERT_NE(ints, nullptr);
    // An Item without a Value keeps its place as 0, so later elements do not move up.
    EXPECT_EQ(ints->values, (std::vector<int32_t>{7, 0, 9}));
    auto* rects = c->GetConstantCollectionAs<CQGLayerConstantRECTArray>(false, id("RA"));
    ASSERT_NE(rects, nullptr);
    EXPECT_EQ(rects->values, (std::vector<QGRect>{{1, 0, 0, 4}}));
    auto* points = c->GetConstantCollectionAs<CQGLayerConstantPOINTArray>(false, id("PA"));
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->values, (std::vector<QGPoint>{{1, 2}}));

    EXPECT_STREQ(c->GetConstantString(id("S"), false), "text");
    EXPECT_TRUE(c->HasConstant(id("EMPTY")));
    // An empty string reads as null, the same as an absent one; HasConstant tells the two apart.
    EXPECT_EQ(c->GetConstantString(id("EMPTY"), false), nullptr);
    auto* strings = c->GetConstantCollectionAs<CQGLayerConstantStringArray>(false, id("SA"));
    ASSERT_NE(strings, nullptr);
    ASSERT_EQ(strings->values.size(), 3u);
    EXPECT_EQ(strings->values[0], "a");
    // Inside an array a missing text is an empty string, not null, and the positions are kept.
    EXPECT_EQ(strings->values[1], "");
    EXPECT_EQ(strings->values[2], "c");
    auto* map = c->GetConstantCollectionAs<CQGLayerConstantStringMap>(false, id("SM"));
    ASSERT_NE(map, nullptr);
    // Map keys are case-sensitive, unlike element and type names. Key is set to 1 and then to 3,
    // key holds 2 on its own, and KEY finds nothing.
    EXPECT_STREQ(map->Find("Key"), "3");
    EXPECT_STREQ(map->Find("key"), "2");
    EXPECT_EQ(map->Find("KEY"), nullptr);
}

TEST_F(LayerContentTest, GlobalFirstLookupsAndPackedCells)
{
    folder.Write("Data\\GlobalStory.xml",
                 "<?xml?><Layer><Constant ID=\"SHARED\" Type=\"INT\" Value=\"1\"/>"
                 "<Constant ID=\"GRECT\" Type=\"RECT\" Right=\"9\"/>"
                 "<PackedImage ID=\"GSHEET\"><ImageItem ID=\"GCELL\" Right=\"5\"/>"
                 "<ImageItem ID=\"BOTH\" Right=\"6\"/></PackedImage></Layer>");
    // The lookups below that pass true depend on this content, so a failed load ends the test.
    ASSERT_TRUE(LoadGlobalLayerContent(folder.Path("Data\\GlobalStory.xml").c_str()));
    auto c = Read("<Layer><Constant ID=\"SHARED\" Type=\"INT\" Value=\"2\"/>"
                  "<PackedImage ID=\"LSHEET\"><ImageItem ID=\"BOTH\" Right=\"7\"/>"
                  "<ImageItem ID=\"LCELL\" Right=\"8\"/></PackedImage></Layer>");
    const int32_t shared = GetResourceId("SHARED");
    // SHARED is 1 in the global content and 2 in the local one. Passing true asks the global
    // content first, and passing false leaves it out.
    EXPECT_EQ(c->GetConstantInt(shared, true), 1);
    EXPECT_EQ(c->GetConstantInt(shared, false), 2);
    EXPECT_EQ(c->GetConstantRect(GetResourceId("GRECT"), true), (QGRect{0, 0, 9, 0}));
    EXPECT_EQ(c->GetConstantRect(GetResourceId("GRECT"), false), QGRect{});

    // Values that no cell here has, so that a write by the failing lookup would show.
    int32_t sheet = 77;
    QGRect rect{1, 1, 1, 1};
    EXPECT_FALSE(c->GetPackedCell(GetResourceId("GCELL"), sheet, rect, false));
    EXPECT_EQ(sheet, 77); // untouched
    EXPECT_TRUE(c->GetPackedCell(GetResourceId("GCELL"), sheet, rect, true));
    EXPECT_EQ(sheet, GetResourceId("GSHEET"));
    EXPECT_TRUE(c->GetPackedCell(GetResourceId("BOTH"), sheet, rect, true));
    EXPECT_EQ(rect.right, 6);
    EXPECT_TRUE(c->GetPackedCell(GetResourceId("BOTH"), sheet, rect, false));
    EXPECT_EQ(rect.right, 7);

    // Copying keeps the target's own cells.
    CQGLayerContent::CopyPackedCells(GetGlobalContent(), c.get());
    // The same lookup failed before the copy; the cell now belongs to the local content and is
    // found without the global flag.
    EXPECT_TRUE(c->GetPackedCell(GetResourceId("GCELL"), sheet, rect, false));
    EXPECT_TRUE(c->GetPackedCell(GetResourceId("BOTH"), sheet, rect, false));
    EXPECT_EQ(rect.right, 7);
    // The cell kept its sheet along with its rectangle. Taking either from the global content
    // would point into the wrong picture.
    EXPECT_EQ(sheet, GetResourceId("LSHEET"));
}

TEST_F(LayerContentTest, LayersAskTheirContentWithTheGlobalContentFirst)
{
    // The layer constructor takes a path, so this document has to be a real file in the folder.
    folder.Write("Data\\Screen.xml",
                 "<?xml?><Layer><Constant ID=\"R\" Type=\"RECT\" Left=\"1\" Top=\"2\" Right=\"3\" Bottom=\"4\"/>"
                 "<Constant ID=\"P\" Type=\"POINT\" x=\"5\" y=\"6\"/>"
                 "<StringMap ID=\"M\"><StringMapItem ID=\"k\" Display=\"v\"/></StringMap>"
                 "<AnimationSequence ID=\"SEQ\"><Frame Index=\"0\"/><Frame Index=\"100\" x=\"5\"/>"
                 "</AnimationSequence>"
                 "<PackedImage Src=\"sheet.png\" DelayLoad=\"manual\" ID=\"SHEET\">"
                 "<ImageItem ID=\"CELL\" Right=\"4\" Bottom=\"4\"/></PackedImage></Layer>");
    CQGLayer layer("Data\\Screen.xml");
    ASSERT_NE(layer.GetContent(), nullptr);
    EXPECT_EQ(layer.GetConstantRect(GetResourceId("R")), (QGRect{1, 2, 3, 4}));
    EXPECT_EQ(layer.GetConstantPoint(GetResourceId("P")), (QGPoint{5, 6}));
    EXPECT_STREQ(layer.LookupStringMap(GetResourceId("M"), "k"), "v");
    EXPECT_EQ(layer.LookupStringMap(GetResourceId("M"), "K"), nullptr);
    const CQGKeyframeTable frames = layer.GetAnimationSequence(GetResourceId("SEQ"));
    ASSERT_TRUE(frames);
    ASSERT_EQ(frames->size(), 2u);
    EXPECT_EQ((*frames)[1].x, 5);
    // The frame at Index 100 comes after the one at Index 0 and reads with a duration of 100.
    EXPECT_EQ((*frames)[1].duration, 100);
    // Opening the layer does not load a picture marked manual.
    EXPECT_FALSE(layer.IsContentImageLoaded(GetResourceId("SHEET")));

    // A second layer of the same file shares the cached content; a bare layer borrows cells.
    CQGLayer same("Data\\Screen.xml");
    EXPECT_EQ(same.GetContent(), layer.GetContent());
    CQGLayer bare;
    bare.ShareContentFrom(&layer);
    ASSERT_NE(bare.GetContent(), nullptr);
    // The bare layer has a content object of its own, filled with cells of the other layer.
    EXPECT_TRUE(bare.OwnsContent());
    int32_t sheet = 0;
    QGRect cell;
    EXPECT_TRUE(bare.GetContent()->GetPackedCell(GetResourceId("CELL"), sheet, cell, false));
    bare.Destroy();
    EXPECT_EQ(bare.GetContent(), nullptr);
    same.Destroy();
    layer.Destroy();
}

} // namespace

namespace {

TEST_F(LayerContentTest, SoundsMusicAndFontsGoToTheirOwners)
{
    std::vector<std::string> samples;
    // Notes the path asked for and reports failure, so the test needs no real sound data. The list
    // is captured by reference and must outlive the reads.
    sound.SetFileReader([&](const char* path, std::vector<uint8_t>&) {
        samples.push_back(path);
        return false;
    });
    Read("<Layer Path=\"Data\">"
         "<Sound ID=\"POP\" Src=\"Pop.wav\"/><Sound Src=\"NoId.wav\"/>"
         "<Music ID=\"TUNE\" Src=\"\\Music\\Tune.ogg\" Loop=\"TRUE\"/>"
         "<FontFile ID=\"FACE_FILE\" Src=\"Face.ttf\"/>"
         "<Font ID=\"TT\" Face=\"Sans\" PointSize=\"14\" BaseOffset=\"-1\" Bold=\"true\" Italic=\"yes\""
         " Underlined=\"TRUE\" Color=\"255,0,0\" DropShadow=\"2\"/>"
         "<Font ID=\"BMP\" SrcImage=\"Glyphs.png\" SrcData=\"Glyphs.txt\" TransparentColor=\"0,0,0\"/>"
         "</Layer>");
    // The sound without an ID never reaches the file reader, so one path is recorded.
    EXPECT_EQ(samples, std::vector<std::string>{folder.Path("Data\\Pop.wav")});
    // The leading backslash drops the layer's Data folder and starts from the root, while the
    // sound above was resolved inside Data.
    EXPECT_EQ(media.streams.at(GetResourceId("TUNE")), folder.Path("Music\\Tune.ogg") + " loop");
    const CQGFontDescription& tt = media.fonts.at(GetResourceId("TT"));
    EXPECT_EQ(tt.faceName, "Sans");
    EXPECT_EQ(tt.pointSize, 14);
    EXPECT_EQ(tt.baseOffset, -1);
    EXPECT_TRUE(tt.bold);
    // Flags accept true in either case; yes does not count and leaves italic off.
    EXPECT_FALSE(tt.italic);
    EXPECT_TRUE(tt.underline);
    EXPECT_EQ(tt.colour, 0xFF);
    EXPECT_EQ(tt.dropShadow, 2);
    // The path recorded for a bitmap font is that of its data file, resolved against Data like the
    // sound.
    EXPECT_EQ(media.bitmapFonts.at(GetResourceId("BMP")), folder.Path("Data\\Glyphs.txt"));
}

} // namespace
