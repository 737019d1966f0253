interface StatePreservingParent {
  moveBefore(node: Node, child: Node | null): void;
}

function canMoveBefore(parent: Node): parent is Node & StatePreservingParent {
  return typeof (parent as Partial<StatePreservingParent>).moveBefore === 'function';
}

/**
 * Moves the node to the end of the parent. Between attached nodes the state-preserving move keeps
 * frames and media running; otherwise the node is appended, which restarts them.
 */
export function moveNodeInto(parent: Node, node: Node): void {
  if (canMoveBefore(parent) && parent.isConnected && node.isConnected) {
    parent.moveBefore(node, null);
  } else {
    parent.appendChild(node);
  }
}
