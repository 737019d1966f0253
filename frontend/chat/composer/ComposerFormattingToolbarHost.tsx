// Shows the formatting toolbar over a selection in the composer's editor: placed 48 pixels above the
// selection and kept 8 pixels inside the window; Escape hides it until the selection collapses, and
// Alt+F10 moves to its first button. The toolbar's buttons load at first use.
import { useLexicalComposerContext } from '@lexical/react/LexicalComposerContext';
import { COMMAND_PRIORITY_CRITICAL, KEY_DOWN_COMMAND, KEY_ESCAPE_COMMAND, mergeRegister } from 'lexical';
import { useEffect, useRef, useState } from 'react';
import { composerMenus } from './composerMenusOnDemand';
import { formattingToolbarPosition, type ToolbarPosition } from './composerTrigger';

const ComposerFormattingToolbarOnDemand = composerMenus.view((menus) => menus.ComposerFormattingToolbar);

export function ComposerFormattingToolbarHost() {
  const [editor] = useLexicalComposerContext();
  const [position, setPosition] = useState<ToolbarPosition | null>(null);
  const dismissed = useRef(false);
  const toolbarRef = useRef<HTMLDivElement>(null);
  const frozen = useRef(false);
  const shown = useRef(false);

  useEffect(() => {
    shown.current = position !== null;
  }, [position]);

  useEffect(() => {
    const place = () => {
      if (frozen.current || toolbarRef.current?.contains(document.activeElement)) return;
      const root = editor.getRootElement();
      const selection = window.getSelection();
      if (root === null || selection === null || selection.rangeCount === 0 || selection.isCollapsed) {
        dismissed.current = false;
        setPosition(null);
        return;
      }
      if (!root.contains(selection.anchorNode) || !root.contains(selection.focusNode) || dismissed.current) {
        setPosition(null);
        return;
      }
      const rect = selection.getRangeAt(0).getBoundingClientRect();
      const next = formattingToolbarPosition(rect, window.innerWidth);
      setPosition((current) => (current && current.top === next.top && current.left === next.left ? current : next));
    };
    // A scroll or resize only moves a shown toolbar; the thread scrolls on every frame while a reply
    // streams, and reading the selection there each time is wasted work.
    const move = () => {
      if (shown.current) place();
    };
    document.addEventListener('selectionchange', place);
    window.addEventListener('resize', move);
    window.addEventListener('scroll', move, true);
    const stop = mergeRegister(
      editor.registerUpdateListener(place),
      editor.registerCommand(
        KEY_ESCAPE_COMMAND,
        (event) => {
          if (toolbarRef.current === null) return false;
          dismissed.current = true;
          setPosition(null);
          event.preventDefault();
          return true;
        },
        COMMAND_PRIORITY_CRITICAL,
      ),
      editor.registerCommand(
        KEY_DOWN_COMMAND,
        (event) => {
          if (!event.altKey || event.key !== 'F10' || toolbarRef.current === null) return false;
          event.preventDefault();
          toolbarRef.current.querySelector<HTMLElement>('button')?.focus();
          return true;
        },
        COMMAND_PRIORITY_CRITICAL,
      ),
    );
    return () => {
      stop();
      document.removeEventListener('selectionchange', place);
      window.removeEventListener('resize', move);
      window.removeEventListener('scroll', move, true);
    };
  }, [editor]);

  if (position === null) return null;
  return (
    <ComposerFormattingToolbarOnDemand
      editor={editor}
      position={position}
      toolbarRef={toolbarRef}
      onFreeze={(freeze: boolean) => (frozen.current = freeze)}
      onDismiss={() => {
        dismissed.current = true;
        frozen.current = false;
        setPosition(null);
        editor.focus();
      }}
    />
  );
}
