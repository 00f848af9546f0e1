// WebKitGTK frees a subtree removed whole late or not at all, and one taken
// apart node by node far sooner (the measurements: docs/web-process-memory.md).
// So every subtree removed from the page is emptied a moment later, once the
// unmounted components' clean-ups (which may still read it) have run, and only
// if it is still out of the page (a node that was moved is left alone). The
// moment counts from the node's last removal: a keyed reorder removes a node
// and inserts it again, and its final removal may come any time after.

const RELEASE_DELAY_MS = 1000;

/** Takes `root`'s descendants apart, deepest last, without recursion. */
function emptySubtree(root: Node): void {
  const stack: Node[] = [root];
  while (stack.length > 0) {
    const node = stack.pop()!;
    for (let child = node.lastChild; child !== null; child = node.lastChild) {
      node.removeChild(child);
      if (child.firstChild !== null) stack.push(child);
    }
  }
}

/**
 * Empties every element subtree removed under `target` once it has stayed out
 * of the page for `delayMs`. Answers the function that stops it.
 */
export function releaseRemovedSubtrees(target: Node, delayMs = RELEASE_DELAY_MS): () => void {
  // Each removed node and the moment it falls due. A node removed again is
  // moved to the end, so the entries stay in the order they fall due.
  const pending = new Map<Node, number>();
  let timer: ReturnType<typeof setTimeout> | null = null;
  const schedule = () => {
    const first = pending.values().next();
    if (timer === null && !first.done) timer = setTimeout(release, Math.max(0, first.value - Date.now()));
  };
  const release = () => {
    timer = null;
    const now = Date.now();
    for (const [node, due] of pending) {
      if (due > now) break;
      pending.delete(node);
      if (node.isConnected) continue;
      // Inside a subtree removed later, it waits for that one's deadline.
      const top = node.getRootNode();
      if (top !== node && (pending.get(top) ?? 0) > now) continue;
      emptySubtree(node);
    }
    schedule();
  };
  const observer = new MutationObserver((records) => {
    const due = Date.now() + delayMs;
    for (const record of records) {
      for (const node of record.removedNodes) {
        if (node.nodeType !== Node.ELEMENT_NODE || node.firstChild === null) continue;
        pending.delete(node);
        pending.set(node, due);
      }
    }
    schedule();
  });
  observer.observe(target, { childList: true, subtree: true });
  return () => {
    observer.disconnect();
    if (timer !== null) clearTimeout(timer);
    timer = null;
    pending.clear();
  };
}
