// The workspace's keyboard shortcuts, matched by physical key so that they work with any layout.
// They listen in the capture phase, so that no page can swallow them.
import { useEffect, useEffectEvent } from 'react';

export type WorkspaceShortcut = 'toggle-sidebar' | 'open-search';

/** Whether the key press goes to a text editor (the composer), whose own Ctrl+B makes bold. */
function isInTextEditor(target: EventTarget | null): boolean {
  return target instanceof Element && target.closest('[contenteditable]:not([contenteditable="false"])') !== null;
}

/**
 * The shortcut a key press asks for: Ctrl or Cmd with B or J, other modifiers unchecked; except that
 * in a text editor a plain Ctrl or Cmd with B is the editor's (bold).
 */
export function workspaceShortcutOf(event: Pick<KeyboardEvent, 'code' | 'ctrlKey' | 'metaKey' | 'shiftKey' | 'altKey' | 'repeat' | 'target'>): WorkspaceShortcut | null {
  if (event.repeat || !(event.ctrlKey || event.metaKey)) return null;
  if (event.code === 'KeyB') return !event.shiftKey && !event.altKey && isInTextEditor(event.target) ? null : 'toggle-sidebar';
  if (event.code === 'KeyJ') return 'open-search';
  return null;
}

export interface WorkspaceShortcutHandlers {
  onToggleSidebar: () => void;
  onOpenSearch: () => void;
}

export function useWorkspaceShortcuts(handlers: WorkspaceShortcutHandlers): void {
  const run = useEffectEvent((shortcut: WorkspaceShortcut) => {
    if (shortcut === 'toggle-sidebar') handlers.onToggleSidebar();
    else handlers.onOpenSearch();
  });
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const shortcut = workspaceShortcutOf(event);
      if (shortcut === null) return;
      event.preventDefault();
      event.stopPropagation();
      run(shortcut);
    };
    window.addEventListener('keydown', onKeyDown, { capture: true });
    return () => window.removeEventListener('keydown', onKeyDown, { capture: true });
  }, []);
}
