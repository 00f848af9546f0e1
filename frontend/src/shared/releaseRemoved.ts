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
  let pending: { node: Node; due: number }[] = [];
  // Each queued node's latest deadline; an older entry for it is void.
  let lastDue = new Map<Node, number>();
  let timer: ReturnType<typeof setTimeout> | null = null;
  const schedule = () => {
    const first = pending[0];
    if (timer === null && first !== undefined) timer = setTimeout(release, Math.max(0, first.due - Date.now()));
  };
  const release = () => {
    timer = null;
    // Entries are queued in the order they fall due.
    const now = Date.now();
    const waiting = pending.findIndex((entry) => entry.due > now);
    const ready = pending.splice(0, waiting === -1 ? pending.length : waiting);
    for (const { node, due } of ready) {
      if (lastDue.get(node) !== due) continue;
      lastDue.delete(node);
      if (node.isConnected) continue;
      // Inside a subtree removed later, it waits for that one's deadline.
      const top = node.getRootNode();
      if (top !== node && (lastDue.get(top) ?? 0) > now) continue;
      emptySubtree(node);
    }
    schedule();
  };
  const observer = new MutationObserver((records) => {
    const due = Date.now() + delayMs;
    for (const record of records) {
      for (const node of record.removedNodes) {
        if (node.nodeType === Node.ELEMENT_NODE && node.firstChild !== null) {
          pending.push({ node, due });
          lastDue.set(node, due);
        }
      }
    }
    schedule();
  });
  observer.observe(target, { childList: true, subtree: true });
  return () => {
    observer.disconnect();
    if (timer !== null) clearTimeout(timer);
    timer = null;
    pending = [];
    lastDue = new Map();
  };
}
