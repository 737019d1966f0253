// The buttons of the composer's formatting toolbar: Link, Bold, Italic and the block style. Each
// action restores the selection the toolbar was shown for, runs as one undo step and gives the
// focus back to the editor; pressing the toolbar moves neither focus nor selection.
import { $isLinkNode, TOGGLE_LINK_COMMAND } from '@lexical/link';
import { $isListNode, INSERT_ORDERED_LIST_COMMAND, INSERT_UNORDERED_LIST_COMMAND, REMOVE_LIST_COMMAND } from '@lexical/list';
import { $createHeadingNode, $isHeadingNode, type HeadingTagType } from '@lexical/rich-text';
import { $setBlocksType } from '@lexical/selection';
import { $createParagraphNode, $getSelection, $isRangeSelection, $setSelection, FORMAT_TEXT_COMMAND, type BaseSelection, type LexicalEditor } from 'lexical';
import { Bold, Check, Italic, Link2 } from 'lucide-react';
import { useEffect, useRef, useState, type RefObject } from 'react';
import { createPortal } from 'react-dom';
import { useTexts } from '../../platform/i18n';
import { mergeClassNames } from '../../platform/ui';
import { isAllowedLinkUrl } from './composerMarkdownSyntax';
import type { ToolbarPosition } from './composerTrigger';

type BlockStyle = 'text' | 'h1' | 'h2' | 'h3' | 'number' | 'bullet';
const BLOCK_STYLES: readonly BlockStyle[] = ['text', 'h1', 'h2', 'h3', 'number', 'bullet'];

interface SelectionState {
  bold: boolean;
  italic: boolean;
  linkUrl: string | null;
  block: BlockStyle;
}

/** The formats at the selection, read after the editor has applied the updates pending from an action. */
function readSelectionState(editor: LexicalEditor): SelectionState {
  return editor.read(() => {
    const selection = $getSelection();
    if (!$isRangeSelection(selection)) return { bold: false, italic: false, linkUrl: null, block: 'text' };
    const parent = selection.anchor.getNode().getParent();
    const top = selection.anchor.getNode().getTopLevelElement();
    const block: BlockStyle = $isHeadingNode(top) ? (top.getTag() as BlockStyle) : $isListNode(top) ? (top.getListType() === 'number' ? 'number' : 'bullet') : 'text';
    return { bold: selection.hasFormat('bold'), italic: selection.hasFormat('italic'), linkUrl: $isLinkNode(parent) ? parent.getURL() : null, block };
  });
}

export interface ComposerFormattingToolbarProps {
  editor: LexicalEditor;
  position: ToolbarPosition;
  toolbarRef: RefObject<HTMLDivElement | null>;
  onFreeze: (frozen: boolean) => void;
  onDismiss: () => void;
}

const buttonClasses = (pressed: boolean) =>
  mergeClassNames(
    'inline-flex h-7 min-w-7 items-center justify-center gap-1 rounded-sm px-1.5 text-xs hover:bg-accent focus-visible:ring-2 focus-visible:ring-ring focus-visible:outline-none',
    pressed && 'bg-accent text-accent-foreground',
  );

export function ComposerFormattingToolbar({ editor, position, toolbarRef, onFreeze, onDismiss }: ComposerFormattingToolbarProps) {
  const { t } = useTexts('chat');
  // The selection the actions apply to: the editor's latest, kept while the focus is in the toolbar.
  const saved = useRef<BaseSelection | null>(null);
  if (saved.current === null) saved.current = editor.getEditorState().read(() => $getSelection()?.clone() ?? null);
  const [state, setState] = useState(() => readSelectionState(editor));
  useEffect(
    () =>
      editor.registerUpdateListener(({ editorState }) => {
        if (toolbarRef.current?.contains(document.activeElement)) return;
        const selection = editorState.read(() => $getSelection()?.clone() ?? null);
        if (!$isRangeSelection(selection) || selection.isCollapsed()) return;
        saved.current = selection;
        setState(readSelectionState(editor));
      }),
    [editor, toolbarRef],
  );
  const [linkForm, setLinkForm] = useState<string | null>(null);
  const [linkError, setLinkError] = useState(false);
  const [blockMenu, setBlockMenu] = useState(false);

  const act = (change: () => void) => {
    editor.update(() => {
      if (saved.current !== null) $setSelection(saved.current.clone());
    });
    change();
    setState(readSelectionState(editor));
    setLinkForm(null);
    setBlockMenu(false);
    onFreeze(false);
    editor.focus();
  };

  const setBlock = (style: BlockStyle) =>
    act(() => {
      if (style === 'number') editor.dispatchCommand(INSERT_ORDERED_LIST_COMMAND, undefined);
      else if (style === 'bullet') editor.dispatchCommand(INSERT_UNORDERED_LIST_COMMAND, undefined);
      else {
        editor.dispatchCommand(REMOVE_LIST_COMMAND, undefined);
        editor.update(() => {
          const selection = $getSelection();
          if ($isRangeSelection(selection)) $setBlocksType(selection, () => (style === 'text' ? $createParagraphNode() : $createHeadingNode(style as HeadingTagType)));
        });
      }
    });

  const applyLink = () => {
    const url = (linkForm ?? '').trim();
    if (url !== '' && !isAllowedLinkUrl(url)) {
      setLinkError(true);
      return;
    }
    act(() => editor.dispatchCommand(TOGGLE_LINK_COMMAND, url === '' ? null : url));
  };

  return createPortal(
    <div
      ref={toolbarRef}
      role="toolbar"
      aria-label={t('formatting.toolbar')}
      data-testid="composer-formatting-toolbar"
      style={{ position: 'fixed', top: position.top, left: position.left }}
      className="z-50 flex flex-col gap-1 rounded-surface border border-border bg-popover p-1 text-popover-foreground shadow-elev-2"
      onMouseDown={(event) => {
        if (!(event.target instanceof HTMLInputElement)) event.preventDefault();
      }}
      onKeyDown={(event) => {
        if (event.key !== 'Escape' || linkForm !== null || blockMenu) return;
        event.preventDefault();
        onDismiss();
      }}
    >
      <div className="flex items-center gap-0.5">
        <button
          type="button"
          aria-pressed={state.linkUrl !== null}
          className={buttonClasses(state.linkUrl !== null)}
          onClick={() => {
            onFreeze(true);
            setLinkError(false);
            setLinkForm(state.linkUrl ?? '');
          }}
        >
          <Link2 aria-hidden="true" className="size-3.5" />
          {t('formatting.link')}
        </button>
        <button type="button" aria-label={t('formatting.bold')} aria-pressed={state.bold} className={buttonClasses(state.bold)} onClick={() => act(() => editor.dispatchCommand(FORMAT_TEXT_COMMAND, 'bold'))}>
          <Bold aria-hidden="true" className="size-3.5" />
        </button>
        <button type="button" aria-label={t('formatting.italic')} aria-pressed={state.italic} className={buttonClasses(state.italic)} onClick={() => act(() => editor.dispatchCommand(FORMAT_TEXT_COMMAND, 'italic'))}>
          <Italic aria-hidden="true" className="size-3.5" />
        </button>
        <button
          type="button"
          aria-label={t('formatting.block')}
          aria-haspopup="menu"
          aria-expanded={blockMenu}
          className={buttonClasses(false)}
          onClick={() => {
            onFreeze(!blockMenu);
            setBlockMenu(!blockMenu);
          }}
        >
          {t(`formatting.${state.block}`)}
        </button>
      </div>
      {blockMenu ? (
        <div role="menu" aria-label={t('formatting.block')} className="flex flex-col" onKeyDown={(event) => {
            if (event.key !== 'Escape') return;
            event.preventDefault();
            setBlockMenu(false);
            onFreeze(false);
          }}>
          {BLOCK_STYLES.map((style) => (
            <button key={style} type="button" role="menuitem" className={mergeClassNames(buttonClasses(false), 'justify-between')} onClick={() => setBlock(style)}>
              {t(`formatting.${style}`)}
              {style === state.block ? <Check aria-label={t('formatting.active')} className="size-3.5" /> : null}
            </button>
          ))}
        </div>
      ) : null}
      {linkForm !== null ? (
        <form
          className="flex flex-col gap-1"
          onSubmit={(event) => {
            event.preventDefault();
            applyLink();
          }}
          onKeyDown={(event) => {
            if (event.key !== 'Escape') return;
            event.preventDefault();
            setLinkForm(null);
            onFreeze(false);
          }}
        >
          <div className="flex gap-1">
            <input
              autoFocus
              aria-label={t('formatting.link')}
              placeholder="https://"
              value={linkForm}
              onChange={(event) => {
                setLinkForm(event.target.value);
                setLinkError(false);
              }}
              aria-invalid={linkError || undefined}
              className="h-7 min-w-0 flex-1 rounded-sm border border-input bg-background px-2 text-xs outline-none focus-visible:ring-2 focus-visible:ring-ring"
            />
            <button type="submit" className={buttonClasses(false)}>
              {t('formatting.apply')}
            </button>
          </div>
          {linkError ? (
            <p role="alert" className="text-xs text-destructive">
              {t('formatting.invalidLink')}
            </p>
          ) : null}
        </form>
      ) : null}
    </div>,
    document.body,
  );
}
