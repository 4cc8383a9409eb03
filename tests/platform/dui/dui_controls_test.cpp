// Trees, the colour field and control texts from the text query.
#include <gtest/gtest.h>

#include "dui_test_support.h"
#include "platform/dui/color_palette.h"
#include "platform/dui/draw_list.h"
#include "platform/dui/resource_manager.h"
#include "platform/dui/tree_view.h"

namespace mousecfg {
namespace {

using testing::BuiltSkin;
using Log = std::vector<std::string>;

// Node gives a tree node the same string as its name and its item text, so Rows can report it by
// name and skin.Find can locate it once it is in the tree.
CTreeNodeUI* Node(const char* name) {
  auto* node = new CTreeNodeUI;
  node->SetName(name);
  node->SetItemText(name);
  return node;
}

// Rows walks the tree's flat item list by index. With visibleOnly it skips rows whose IsVisible is
// false, which is how the children of a collapsed node drop out.
std::vector<std::string> Rows(CTreeViewUI* tree, bool visibleOnly = false) {
  std::vector<std::string> rows;
  for (int i = 0; i < tree->GetCount(); ++i)
    if (!visibleOnly || tree->GetItemAt(i)->IsVisible()) rows.emplace_back(tree->GetItemAt(i)->GetName());
  return rows;
}

// A node's children are expected as flat rows right after it, in child order. This must hold
// whether a child is added before or after the group joins the tree, or inserted at an index.
TEST(TreeViewTest, ChildNodesFollowTheirParentAsRows) {
  BuiltSkin skin(R"(<Window size="200,400"><TreeView name="tree"/></Window>)");
  auto* tree = skin.Find<CTreeViewUI>("tree");
  CTreeNodeUI* g1 = Node("g1");
  g1->AddChildNode(Node("m1"));  // before the group is in the tree
  tree->Add(g1);
  CTreeNodeUI* g2 = Node("g2");
  tree->Add(g2);
  g1->AddChildNode(Node("m2"));
  // Inserting at index 0 puts m0 ahead of m1 among g1's children, so g1's rows become g1, m0, m1,
  // m2.
  g1->AddChildNodeAt(Node("m0"), 0);
  g2->AddChildNode(Node("m3"));
  EXPECT_EQ(Rows(tree), (Log{"g1", "m0", "m1", "m2", "g2", "m3"}));
  EXPECT_EQ(g1->GetCountChild(), 3);
  EXPECT_EQ(skin.Find<CTreeNodeUI>("m2")->GetParentNode(), g1);
  // The tree index is the flat row position: g1=0, m0=1, m1=2, m2=3, g2=4, m3=5.
  EXPECT_EQ(skin.Find<CTreeNodeUI>("m3")->GetTreeIndex(), 5);

  // Collapsing g1 is expected to hide its three children only. The other group's child m3 stays
  // visible.
  g1->SetExpanded(false);
  EXPECT_EQ(Rows(tree, true), (Log{"g1", "g2", "m3"}));
  g1->SetExpanded(true);

  // Removing a single child removes only its own row.
  tree->Remove(skin.Find("m1"));
  EXPECT_EQ(Rows(tree), (Log{"g1", "m0", "m2", "g2", "m3"}));
  // Removing the group also removes its remaining children, and skin.Find no longer finds them.
  tree->Remove(g1);
  EXPECT_EQ(Rows(tree), (Log{"g2", "m3"}));
  EXPECT_EQ(skin.Find("m0"), nullptr);
}

// Nodes nested in the skin become rows too. SelectItem with the node's tree index logs itemselect
// for the tree, not for the node, and GetCurSel then returns that index, 1.
TEST(TreeViewTest, SelectingANodeRowNotifiesTheTree) {
  BuiltSkin skin(R"(<Window size="200,400"><TreeView name="tree">
      <TreeNode name="g" text="Group"><TreeNode name="m" text="Macro"/></TreeNode></TreeView></Window>)");
  auto* tree = skin.Find<CTreeViewUI>("tree");
  ASSERT_EQ(Rows(tree), (Log{"g", "m"}));
  EXPECT_EQ(skin.Find<CTreeNodeUI>("m")->GetItemText(), "Macro");
  tree->SelectItem(skin.Find<CTreeNodeUI>("m")->GetTreeIndex());
  EXPECT_EQ(skin.log.entries, (Log{"itemselect:tree"}));
  EXPECT_EQ(tree->GetCurSel(), 1);
}

TEST(TreeViewTest, AFolderClickOrADoubleClickOpensAndClosesANode) {
  BuiltSkin skin(R"(<Window size="200,400"><TreeView name="tree">
      <TreeNode name="g" text="Group" height="30"><TreeNode name="m" text="Macro" height="30"/></TreeNode>
      </TreeView></Window>)");
  auto* group = skin.Find<CTreeNodeUI>("g");
  // The group starts collapsed, so the first folder click in the steps below is expected to open
  // it.
  group->SetExpanded(false);
  // press feeds one mouse message to the paint manager. wParam is 1 (left button down) for presses
  // and double clicks, and 0 for the release.
  const auto press = [&](UINT message, POINT pt) {
    LRESULT r = 0;
    skin.manager.MessageHandler(message, message == WM_LBUTTONUP ? 0 : 1, MakePointParam(pt.x, pt.y), r);
  };
  // The folder button and the item button are each hit at the centre of their laid-out rectangle.
  const RECT folder = group->GetFolderButton()->GetPos();
  const POINT onFolder{(folder.left + folder.right) / 2, (folder.top + folder.bottom) / 2};
  const RECT text = group->GetItemButton()->GetPos();
  const POINT onText{(text.left + text.right) / 2, (text.top + text.bottom) / 2};
  struct Step {
    std::vector<std::pair<UINT, POINT>> messages;
    bool expanded;
  };
  // Each step sends its messages in order and then gives the expected open state. A folder click
  // toggles the node, a plain click on the text does not, and a double click on the text toggles
  // it.
  const Step steps[] = {
      {{{WM_LBUTTONDOWN, onFolder}, {WM_LBUTTONUP, onFolder}}, true},
      {{{WM_LBUTTONDOWN, onFolder}, {WM_LBUTTONUP, onFolder}}, false},
      {{{WM_LBUTTONDOWN, onText}, {WM_LBUTTONUP, onText}}, false},  // a plain click only chooses
      {{{WM_LBUTTONDBLCLK, onText}, {WM_LBUTTONUP, onText}}, true},
      {{{WM_LBUTTONDBLCLK, onText}, {WM_LBUTTONUP, onText}}, false},
  };
  for (const Step& step : steps) {
    for (const auto& [message, pt] : step.messages) press(message, pt);
    EXPECT_EQ(group->IsExpanded(), step.expanded);
    // The child's visibility is expected to follow the group's open state after every step.
    EXPECT_EQ(skin.Find("m")->IsVisible(), step.expanded);
  }
  // Only the two double clicks log treeitemdbclick, and it is logged for the group node.
  EXPECT_EQ(std::count(skin.log.entries.begin(), skin.log.entries.end(), "treeitemdbclick:g"), 2);
}

// SetSelectColor is expected to change the colour without logging anything. Each mouse press is
// expected to pick the colour under the point and log colorchanged.
TEST(ColorPaletteTest, APressPicksAColourAndSetSelectColorIsSilent) {
  BuiltSkin skin(R"(<Window size="360,100"><ColorPalette name="Pallet"/></Window>)");
  auto* palette = skin.Find<CColorPaletteUI>("Pallet");
  palette->SetSelectColor(0xFF123456);
  EXPECT_TRUE(skin.log.entries.empty());
  struct Case {
    POINT pt;
    DWORD colour;
  };
  // In the 360-wide field, the top edge gives pure red, green and blue at x 0, 120 and 240. The
  // bottom row, at y 99 and x 120, gives white.
  for (const Case& c : {Case{{0, 0}, 0xFFFF0000}, Case{{120, 0}, 0xFF00FF00}, Case{{240, 0}, 0xFF0000FF},
                        Case{{120, 99}, 0xFFFFFFFF}}) {
    LRESULT r = 0;
    skin.manager.MessageHandler(WM_LBUTTONDOWN, 1, MakePointParam(c.pt.x, c.pt.y), r);
    skin.manager.MessageHandler(WM_LBUTTONUP, 0, MakePointParam(c.pt.x, c.pt.y), r);
    EXPECT_EQ(palette->GetSelectColor(), c.colour) << c.pt.x << "," << c.pt.y;
  }
  // Four presses give exactly four colorchanged entries, one per press.
  EXPECT_EQ(std::count(skin.log.entries.begin(), skin.log.entries.end(), "colorchanged:Pallet"), 4);
}

TEST(ColorPaletteTest, TheFieldIsPaintedAndTheSelectedColourMarkedWhereTheFieldShowsIt) {
  BuiltSkin skin(R"(<Window size="360,100"><ColorPalette name="Pallet"/></Window>)");
  auto* palette = skin.Find<CColorPaletteUI>("Pallet");
  // Layout runs first, so the palette has its rectangle before points and colours are mapped onto
  // each other.
  skin.manager.EnsureLayout();
  // ColorAtPoint followed by PointOfColor must come back within 2 pixels of the start. The points
  // include the last column, 359.
  for (const POINT pt : {POINT{0, 0}, POINT{45, 30}, POINT{200, 50}, POINT{300, 80}, POINT{359, 10}}) {
    const POINT back = palette->PointOfColor(palette->ColorAtPoint(pt));
    EXPECT_NEAR(back.x, pt.x, 2) << pt.x << "," << pt.y;
    EXPECT_NEAR(back.y, pt.y, 2) << pt.x << "," << pt.y;
  }
  palette->SetSelectColor(0xFF00FF00);
  DrawList drawn;
  // Paint records into the DrawList. The field is expected as one 360x100 pixel block. Green's
  // mark is a black border 115..126 with a white border inside it, centred near (120, 0), and it
  // reaches above the top edge.
  skin.manager.Paint(drawn, {0, 0, 360, 100});
  EXPECT_EQ(drawn.LinesOf("pixels"), std::vector<std::string>{"pixels 0,0,360,100 360x100"});
  EXPECT_EQ(drawn.LinesOf("border"),
            (std::vector<std::string>{"border 115,-5,126,6 1 #FF000000", "border 116,-4,125,5 1 #FFFFFFFF"}));
}

// LanguageTable answers only the id "greeting": with "Hello" when language is 0, otherwise
// "Hallo". Any other id gets std::nullopt. The second argument is ignored, and asked counts every
// query.
class LanguageTable : public IQueryControlText {
 public:
  std::optional<std::string> QueryControlText(std::string_view id, std::string_view) override {
    ++asked;
    if (id == "greeting") return language == 0 ? "Hello" : "Hallo";
    return std::nullopt;
  }
  int language = 0;
  int asked = 0;
};

TEST(ResourceTextTest, ResourceTextsComeFromTheQueryUntilReloaded) {
  BuiltSkin skin(R"(<Window><VerticalLayout><Label name="a" text="greeting" resourcetext="true"/>
      <Label name="b" text="unknown_id" resourcetext="true"/><Label name="c" text="greeting"/></VerticalLayout></Window>)");
  LanguageTable table;
  // The text query is set on the process-wide resource manager singleton, and it is cleared again
  // at the end of the test.
  CResourceManager::GetInstance().SetTextQueryInterface(&table);
  EXPECT_EQ(skin.Find("a")->GetText(), "Hello");
  EXPECT_EQ(skin.Find("b")->GetText(), "unknown_id");  // no answer: the skin's own text
  EXPECT_EQ(skin.Find("c")->GetText(), "greeting");    // not a resource text
  // Changing the table's language alone is expected to leave the shown text unchanged. A resolved
  // text is kept until ReloadText asks again.
  table.language = 1;
  EXPECT_EQ(skin.Find("a")->GetText(), "Hello");  // kept until reloaded
  CResourceManager::GetInstance().ReloadText();
  EXPECT_EQ(skin.Find("a")->GetText(), "Hallo");
  // Once the query is removed, the resource label falls back to its skin text, "greeting".
  CResourceManager::GetInstance().SetTextQueryInterface(nullptr);
  EXPECT_EQ(skin.Find("a")->GetText(), "greeting");
}

}  // namespace
}  // namespace mousecfg
