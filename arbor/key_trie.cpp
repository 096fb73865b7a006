/*
 * Stores one level's keys as a trie of pool nodes, with a key's value on the node of its last
 * character. Insertion adds one to keysBelow on each node from the leaf's parent up to, but not
 * including, the root, and removal subtracts along the same path, so the two stay paired. Empty
 * nodes are freed during removal when pruning is asked for, or later by TrieCompact, and
 * TrieFreeAll frees the whole tree.
 */
#include "arbor/key_trie.h"

#include <cstring>

#include "arbor/arbor.h"

namespace arbor::detail {

namespace {

// Undoes the nodes an insertion made before it ran out of blocks: they form one chain.
void DropChain(BlockRef first) {
  // Each new node after the first is the only child of the one before, so following that child
  // frees exactly what the insertion made.
  HTreeNode* node = Node(first);
  Detach(Node(node->parent), first);
  while (first != 0) {
    BlockRef next = 0;
    ForEachChild(Node(first), [&](BlockRef child) { next = child; });
    FreeNode(first);
    first = next;
  }
}

// Post-order, so a chain of empty nodes goes in one pass; a node holding a value stays.
void CompactBelow(HTreeNode* node) {
  ForEachChild(node, [&](BlockRef childRef) {
    HTreeNode* child = Node(childRef);
    CompactBelow(child);
    if (child->childCount == 0 && child->value == 0) {
      Detach(node, childRef);
      FreeNode(childRef);
    }
  });
  DropEmptyArray(node);
}

// Values of 0 reach the visitor too.
void FreeBelow(HTreeNode* node, ValueVisitor visitor, void* user) {
  ForEachChild(node, [&](BlockRef childRef) {
    HTreeNode* child = Node(childRef);
    FreeBelow(child, visitor, user);
    if (visitor) visitor(child->value, user);
    FreeNode(childRef);
  });
}

}  // namespace

InsertResult TrieInsert(HTKeyTrie* trie, const char* text, StoredValue value) {
  if (trie->root == 0) {
    trie->root = NewNode();
    if (trie->root == 0) return kInsertFailed;
  }
  size_t length = std::strlen(text);
  // The empty key sits on the root, where TrieFindNode and TrieRemove never look.
  if (length == 0) {
    HTreeNode* root = Node(trie->root);
    if (root->value != 0) return kInsertPresent;
    root->value = value;
    ++trie->count;
    return kInsertStored;
  }
  BlockRef at = trie->root;
  BlockRef firstNew = 0;
  // All characters but the last; the first node made is kept so that a failed allocation can undo
  // the new branch.
  for (size_t i = 0; i + 1 < length; ++i) {
    bool created = false;
    BlockRef next = GetOrAddChild(at, CodeChar(text[i]), &created);
    if (next == 0) {
      if (firstNew != 0) DropChain(firstNew);
      return kInsertFailed;
    }
    if (created && firstNew == 0) firstNew = next;
    at = next;
  }
  bool created = false;
  BlockRef leafRef = GetOrAddChild(at, CodeChar(text[length - 1]), &created);
  if (leafRef == 0) {
    if (firstNew != 0) DropChain(firstNew);
    return kInsertFailed;
  }
  HTreeNode* leaf = Node(leafRef);
  if (leaf->value != 0) return kInsertPresent;
  leaf->value = value;
  // For "+12" the nodes of "+" and "+1" each gain one; the leaf and the root do not.
  for (HTreeNode* node = Node(leaf->parent); node->depth > 0; node = Node(node->parent)) {
    ++node->keysBelow;
  }
  ++trie->count;
  return kInsertStored;
}

HTreeNode* TrieFindNode(const HTKeyTrie* trie, const char* text) {
  if (trie->root == 0 || text[0] == '\0') return nullptr;
  BlockRef at = trie->root;
  for (const char* c = text; *c != '\0'; ++c) {
    at = Child(Node(at), CodeChar(*c));
    if (at == 0) return nullptr;
  }
  return Node(at);
}

StoredValue TrieFindValue(const HTKeyTrie* trie, const char* text) {
  const HTreeNode* node = TrieFindNode(trie, text);
  return node ? node->value : 0;
}

bool TrieRemove(HTKeyTrie* trie, const char* text, bool prune, StoredValue* removed) {
  *removed = 0;
  size_t length = std::strlen(text);
  if (trie->root == 0 || length == 0 || length > HT_MAX_KEY_LEN) return false;
  // path[i] is the node reached after i characters, and path[0] is the root.
  BlockRef path[HT_MAX_KEY_LEN + 1];
  path[0] = trie->root;
  for (size_t i = 0; i < length; ++i) {
    path[i + 1] = Child(Node(path[i]), CodeChar(text[i]));
    if (path[i + 1] == 0) return false;
  }
  HTreeNode* leaf = Node(path[length]);
  if (leaf->value == 0) return false;
  *removed = leaf->value;
  leaf->value = 0;
  --trie->count;
  if (prune && leaf->childCount == 0) {
    Detach(Node(path[length - 1]), path[length]);
    FreeNode(path[length]);
  }
  // Works upward from the leaf's parent to depth 1, so each parent is checked only after its child
  // was detached; the root is never freed.
  for (size_t i = length - 1; i >= 1; --i) {
    HTreeNode* node = Node(path[i]);
    --node->keysBelow;
    if (prune && node->childCount == 0 && node->value == 0) {
      Detach(Node(path[i - 1]), path[i]);
      FreeNode(path[i]);
    }
  }
  return true;
}

void TrieCompact(HTKeyTrie* trie) {
  if (trie->root != 0) CompactBelow(Node(trie->root));
}

void TrieFreeAll(HTKeyTrie* trie, ValueVisitor visitor, void* user) {
  if (trie->root != 0) {
    FreeBelow(Node(trie->root), visitor, user);
    FreeNode(trie->root);
  }
  trie->root = 0;
  trie->count = 0;
}

}  // namespace arbor::detail
