// The composer's editor, bound to the composer of the surrounding scope (the thread's, or the one
// that edits a sent message). Its content is always also the composer's Markdown text: typed
// Markdown turns into formatting, tokens show as chips, and the keys follow the submit mode.
import { useLexicalComposerContext } from '@lexical/react/LexicalComposerContext';
import { ContentEditable } from '@lexical/react/LexicalContentEditable';
import { LexicalErrorBoundary } from '@lexical/react/LexicalErrorBoundary';
import { HistoryPlugin } from '@lexical/react/LexicalHistoryPlugin';
import { LinkPlugin } from '@lexical/react/LexicalLinkPlugin';
import { LexicalExtensionComposer } from '@lexical/react/LexicalExtensionComposer';
import { ListPlugin } from '@lexical/react/LexicalListPlugin';
import { MarkdownShortcutPlugin } from '@lexical/react/LexicalMarkdownShortcutPlugin';
import { RichTextPlugin } from '@lexical/react/LexicalRichTextPlugin';
import { defineExtension, mergeRegister, type EditorThemeClasses } from 'lexical';
import { createContext, useContext, useEffect, useLayoutEffect, useState, type ReactNode } from 'react';
import { mergeClassNames } from '../../platform/ui';
import { useComposerRuntime } from '../runtime/ChatRuntimeProvider';
import { ComposerEditorBridge } from './ComposerEditorBridge';
import { ComposerFormattingToolbarHost } from './ComposerFormattingToolbarHost';
import { registerComposerKeyboard, type SubmitMode } from './composerKeyboard';
import { COMPOSER_EDITOR_NODES, COMPOSER_MARKDOWN_RULES } from './composerMarkdown';
import { isAllowedLinkUrl } from './composerMarkdownSyntax';
import { registerLineStartLists } from './composerLineStartLists';
import { registerComposerPaste } from './composerPaste';
import { composerSendGuard } from './composerSendRules';
import { showSkillArgumentHints } from './composerChipElements';
import { ComposerTokenNode, renderPlainTokenChip, setDirectiveChipRenderer, type DirectiveChipRenderer } from './ComposerTokenNode';
import { createComposerTriggerMenus, TriggerMenusScope, useComposerTriggerMenus, type ComposerTriggerMenus } from './composerTriggerMenus';
import { hasSkillArgumentHints, skillArgumentHint, subscribeSkillsStore } from '../../agents/contracts';

export type { SubmitMode } from './composerKeyboard';

export interface RichComposerInputProps {
  placeholder?: string;
  className?: string;
  submitMode?: SubmitMode;
  /** Builds token chips; without it every token shows as a plain chip with its label. Read when a chip is created. */
  directiveChip?: DirectiveChipRenderer;
  autoFocus?: boolean;
  /** Escape in the editor cancels; off where the composer box stops a turn on Escape itself. */
  escapeCancels?: boolean;
  children?: ReactNode;
}

const EditableElementContext = createContext<HTMLElement | null>(null);

/** The editable element of the surrounding input, for the children that mark it. */
export function useComposerEditableElement(): HTMLElement | null {
  return useContext(EditableElementContext);
}

/**
 * The box round a composer's editor shows the input's focus while the editor has it: the editor
 * draws no ring of its own, and the box's buttons keep their own focus ring.
 */
export const COMPOSER_BOX_FOCUS_CLASSES =
  'has-[[data-slot=composer-input]:focus]:border-(color:--input-border-focus) has-[[data-slot=composer-input]:focus]:shadow-input-focus';

const COMPOSER_THEME: EditorThemeClasses = {
  paragraph: 'min-h-5',
  heading: { h1: 'text-lg font-semibold', h2: 'text-base font-semibold', h3: 'text-sm font-semibold' },
  list: {
    ul: 'list-disc pl-5',
    ol: 'list-decimal pl-5',
    listitem: 'my-0.5',
    nested: { listitem: 'list-none' },
  },
  link: 'text-primary-ink underline underline-offset-2',
  text: {
    bold: 'font-semibold',
    italic: 'italic',
    code: 'rounded-sm bg-muted px-1 py-px font-mono text-[0.9em]',
  },
};

/** One definition for every composer; each composer builds its own editor from it. */
const COMPOSER_EDITOR = defineExtension({
  name: '@quarlent/composer',
  namespace: 'quarlent-composer',
  nodes: () => [...COMPOSER_EDITOR_NODES, ComposerTokenNode],
  theme: COMPOSER_THEME,
});

interface ComposerBehaviourProps {
  submitMode: SubmitMode;
  escapeCancels: boolean;
  menus: ComposerTriggerMenus;
  onRoot: (element: HTMLElement | null) => void;
}

function ComposerBehaviour({ submitMode, escapeCancels, menus, onRoot }: ComposerBehaviourProps) {
  const [editor] = useLexicalComposerContext();
  const composer = useComposerRuntime();
  // Enter sends through the composer's canSend, so the plan and length rules decide it as they
  // decide the send button.
  useLayoutEffect(() => composer.addSendGuard(composerSendGuard), [composer]);
  useEffect(
    () =>
      mergeRegister(
        registerComposerKeyboard(editor, { composer, menus, submitMode, escapeCancels }),
        registerComposerPaste(editor),
        registerLineStartLists(editor),
        editor.registerRootListener(onRoot),
      ),
    [editor, composer, menus, submitMode, escapeCancels, onRoot],
  );
  return null;
}

/** Gives the editor its chip renderer before the bridge reads the first text into it. */
function ChipRenderer({ renderer }: { renderer: DirectiveChipRenderer }) {
  const [editor] = useLexicalComposerContext();
  useLayoutEffect(() => setDirectiveChipRenderer(editor, renderer), [editor, renderer]);
  return null;
}

/**
 * Keeps the skill chips' argument hints up to date with the editor, the composer text and the known
 * skills; while no skill has a hint and none shows, an edit costs nothing.
 */
function SkillArgumentHints() {
  const [editor] = useLexicalComposerContext();
  const composer = useComposerRuntime();
  useEffect(() => {
    let showsAny = false;
    const refresh = () => {
      const root = editor.getRootElement();
      if (root === null || (!showsAny && !hasSkillArgumentHints())) return;
      showsAny = showSkillArgumentHints(root, composer.getState().text, skillArgumentHint);
    };
    refresh();
    return mergeRegister(composer.subscribe(refresh), subscribeSkillsStore(refresh), editor.registerUpdateListener(refresh), editor.registerRootListener(refresh));
  }, [editor, composer]);
  return null;
}

export function RichComposerInput({ placeholder, className, submitMode = 'enter', directiveChip, autoFocus = false, escapeCancels = true, children }: RichComposerInputProps) {
  const outerMenus = useComposerTriggerMenus();
  const [ownMenus] = useState(createComposerTriggerMenus);
  const menus = outerMenus ?? ownMenus;
  const [element, setElement] = useState<HTMLElement | null>(null);

  const editableClasses = mergeClassNames('max-h-60 min-h-10 w-full overflow-y-auto px-2 py-2 text-sm break-words text-foreground outline-none', className);
  const editable =
    placeholder === undefined ? (
      <ContentEditable data-slot="composer-input" aria-multiline="true" className={editableClasses} />
    ) : (
      <ContentEditable
        data-slot="composer-input"
        aria-multiline="true"
        className={editableClasses}
        aria-placeholder={placeholder}
        placeholder={<div className="pointer-events-none absolute top-2 left-2 text-sm text-muted-foreground select-none">{placeholder}</div>}
      />
    );

  return (
    <LexicalExtensionComposer extension={COMPOSER_EDITOR} contentEditable={null}>
      <TriggerMenusScope value={menus}>
        <div data-slot="rich-composer-input" className="relative">
          <RichTextPlugin contentEditable={editable} ErrorBoundary={LexicalErrorBoundary} />
        </div>
        <HistoryPlugin />
        <ListPlugin />
        <LinkPlugin validateUrl={isAllowedLinkUrl} />
        <MarkdownShortcutPlugin transformers={COMPOSER_MARKDOWN_RULES} />
        <ComposerBehaviour submitMode={submitMode} escapeCancels={escapeCancels} menus={menus} onRoot={setElement} />
        <ChipRenderer renderer={directiveChip ?? renderPlainTokenChip} />
        <SkillArgumentHints />
        <ComposerEditorBridge autoFocus={autoFocus} menus={menus} />
        <ComposerFormattingToolbarHost />
        <EditableElementContext.Provider value={element}>{children}</EditableElementContext.Provider>
      </TriggerMenusScope>
    </LexicalExtensionComposer>
  );
}
