// The composer's development page: the thread composer's editor with its chips and keys over a
// chat runtime of this page, the text it hands over, and the sent messages as the thread shows
// them (each can be edited and resent). Browser tests and the benchmark steer it through
// `window.composerDevPage`.
import { useLexicalComposerContext } from '@lexical/react/LexicalComposerContext';
import type { LexicalEditor } from 'lexical';
import { useEffect, useLayoutEffect, useMemo, useState, useSyncExternalStore } from 'react';
import { Button, mergeClassNames } from '../../../platform/ui';
import type { ChatMessage } from '../../../chat/messages/chatMessage';
import { createAgentChatRuntime, type AgentChatRuntime, type AgentChatRuntimeInput } from '../../../chat/runtime/agentChatRuntime';
import { ChatRuntimeProvider, useThreadState } from '../../../chat/runtime/ChatRuntimeProvider';
import { MessageEditor } from '../../../chat/composer/MessageEditor';
import { renderComposerDirectiveChip } from '../../../chat/composer/composerChipElements';
import { ComposerInputRoot } from '../../../chat/composer/ComposerInputRoot';
import { ComposerTriggerMenusProvider, useRegisterComposerTriggerMenu, type ComposerTriggerMenu, type TriggerMenuKey } from '../../../chat/composer/composerTriggerMenus';
import { RemoveResourceMentionListener } from '../../../chat/composer/RemoveResourceMentionListener';
import { COMPOSER_BOX_FOCUS_CLASSES, RichComposerInput } from '../../../chat/composer/RichComposerInput';
import { UserMessageMarkdown } from '../../../chat/composer/UserMessageMarkdown';

export const COMPOSER_DEV_SAMPLE = [
  '## Month-end close',
  'Compare **the ledger** with :source[Bank statement]{name=src-1} and *flag* gaps over `500 EUR`.',
  '- Check :automation[Reconcile cards]{name=auto-7}',
  '    - then :app[Cash view]{name=app-2}',
  '3. Send a summary to [finance](mailto:finance@example.com)',
  ':command[Plan]{name=plan} :skill[report]{name=skill-1} :prompt[Weekly]',
].join('\n');

export interface ComposerDevHandle {
  runtime: AgentChatRuntime;
  editor: LexicalEditor | null;
  /** Milliseconds from each key event to the composer's next text change. */
  keyTimings: number[];
  /** The messages handed over, in order. */
  sent: string[];
  cancels: number;
  claimedKeys: TriggerMenuKey[];
  setEditor: (editor: LexicalEditor) => void;
  setRunning: (running: boolean) => void;
}

declare global {
  interface Window {
    composerDevPage?: ComposerDevHandle;
  }
}

function ExposeEditor({ handle }: { handle: ComposerDevHandle }) {
  const [editor] = useLexicalComposerContext();
  useLayoutEffect(() => {
    handle.setEditor(editor);
  }, [editor, handle]);
  return null;
}

/** A trigger menu that, while open, claims every key it may. */
function FakeTriggerMenu({ open, onClaim }: { open: boolean; onClaim: (key: TriggerMenuKey) => void }) {
  const menu = useMemo<ComposerTriggerMenu>(
    () => ({
      claimKey(key) {
        if (!open) return false;
        onClaim(key);
        return true;
      },
    }),
    [open, onClaim],
  );
  useRegisterComposerTriggerMenu(menu);
  return null;
}

function Toggle({ label, checked, onChange }: { label: string; checked: boolean; onChange: (checked: boolean) => void }) {
  return (
    <label className="flex items-center gap-2 text-sm">
      <input type="checkbox" checked={checked} onChange={(event) => onChange(event.target.checked)} className="size-4 accent-primary" />
      {label}
    </label>
  );
}

function userRecord(id: number, text: string): ChatMessage {
  return { id: `user-${String(id)}`, role: 'user', content: text, createdAt: new Date(Date.UTC(2026, 0, 5, 14, id)).toISOString() };
}

function SentMessages({ runtime }: { runtime: AgentChatRuntime }) {
  const messages = useThreadState((state) => state.messages);
  const editingId = useThreadState((state) => state.editingMessageId);
  return (
    <ol aria-label="Sent messages" className="flex flex-col items-end gap-3">
      {messages.map(({ display, sources }) => (
        <li key={display.id} data-testid="sent-message" className="flex w-full flex-col items-end gap-1">
          {editingId === display.id ? (
            <MessageEditor />
          ) : (
            <>
              <div className="max-w-[85%] rounded-2xl bg-secondary px-4 py-2.5 text-sm text-secondary-foreground">
                <UserMessageMarkdown text={sources[0]?.content ?? ''} />
              </div>
              <Button type="button" variant="ghost" size="sm" onClick={() => runtime.startEdit(display.id)}>
                Edit
              </Button>
            </>
          )}
        </li>
      ))}
    </ol>
  );
}

/** The page's chat: sent messages become user messages that can be edited and resent. */
function createComposerDevWorld(onChange: () => void): ComposerDevHandle {
  let records: ChatMessage[] = [];
  let counter = 0;
  let running = false;
  const input = (): AgentChatRuntimeInput => ({
    messages: records,
    isRunning: running,
    isLoading: false,
    onNew: ({ text }) => {
      counter += 1;
      records = [...records, userRecord(counter, text)];
      handle.sent.push(text);
      handle.runtime.update(input());
      onChange();
    },
    onCancel: () => {
      handle.cancels += 1;
      onChange();
    },
    onEdit: ({ messageId, text }) => {
      records = records.map((record) => (record.id === messageId ? { ...record, content: text } : record));
      handle.sent.push(text);
      handle.runtime.update(input());
      onChange();
    },
    attachmentAdapter: null,
    uploadsReady: true,
    language: 'en',
  });
  const handle: ComposerDevHandle = {
    runtime: createAgentChatRuntime(input()),
    editor: null,
    keyTimings: [],
    sent: [],
    cancels: 0,
    claimedKeys: [],
    setEditor(editor) {
      handle.editor = editor;
    },
    setRunning(next) {
      running = next;
      handle.runtime.update(input());
    },
  };
  return handle;
}

export function ComposerDevPage() {
  const [running, setRunning] = useState(false);
  const [holdSending, setHoldSending] = useState(false);
  const [blockSubmit, setBlockSubmit] = useState(false);
  const [menuOpen, setMenuOpen] = useState(false);
  const [, setVersion] = useState(0);
  const [handle] = useState(() => createComposerDevWorld(() => setVersion((value) => value + 1)));
  const { runtime } = handle;
  const composer = runtime.composer;
  const text = useSyncExternalStore(composer.subscribe, () => composer.getState().text);

  useEffect(() => {
    window.composerDevPage = handle;
    let keyAt: number | null = null;
    const onKey = () => {
      keyAt = performance.now();
    };
    document.addEventListener('keydown', onKey, { capture: true });
    let last = composer.getState().text;
    const stop = composer.subscribe(() => {
      const next = composer.getState().text;
      if (next === last) return;
      last = next;
      if (keyAt !== null) handle.keyTimings.push(performance.now() - keyAt);
      keyAt = null;
    });
    return () => {
      document.removeEventListener('keydown', onKey, { capture: true });
      stop();
    };
  }, [handle, composer]);

  useEffect(() => handle.setRunning(running), [handle, running]);

  useEffect(() => (holdSending ? composer.addSendGuard(() => false) : undefined), [composer, holdSending]);

  const onClaim = useMemo(
    () => (key: TriggerMenuKey) => {
      handle.claimedKeys.push(key);
      setVersion((value) => value + 1);
    },
    [handle],
  );

  return (
    <ChatRuntimeProvider runtime={runtime}>
      <main className="mx-auto flex min-h-screen max-w-3xl flex-col gap-4 bg-background p-6 text-foreground">
        <h1 className="text-lg font-semibold">Composer</h1>
        <div className="flex flex-wrap gap-4" role="group" aria-label="Thread state">
          <Toggle label="Turn running" checked={running} onChange={setRunning} />
          <Toggle label="Hold sending" checked={holdSending} onChange={setHoldSending} />
          <Toggle label="Too long to send" checked={blockSubmit} onChange={setBlockSubmit} />
          <Toggle label="Trigger menu open" checked={menuOpen} onChange={setMenuOpen} />
          <Button type="button" variant="secondary" size="sm" onClick={() => composer.setText(COMPOSER_DEV_SAMPLE)}>
            Load sample
          </Button>
        </div>
        <SentMessages runtime={runtime} />
        <ComposerTriggerMenusProvider>
          <FakeTriggerMenu open={menuOpen} onClaim={onClaim} />
          <div className={mergeClassNames('rounded-surface border border-border bg-card p-2 shadow-elev-1', COMPOSER_BOX_FOCUS_CLASSES)}>
            <RichComposerInput placeholder="Work on anything. Use @ to select a resource." submitMode="enter" directiveChip={renderComposerDirectiveChip}>
              <ComposerInputRoot marker="chat-composer-input" ariaLabel="Message for the agent" blockSubmit={blockSubmit} />
              <RemoveResourceMentionListener />
              <ExposeEditor handle={handle} />
            </RichComposerInput>
          </div>
        </ComposerTriggerMenusProvider>
        <dl className="grid grid-cols-[auto_1fr] gap-x-4 gap-y-1 text-xs text-muted-foreground">
          <dt>Cancelled</dt>
          <dd data-testid="cancel-count">{handle.cancels}</dd>
          <dt>Menu took</dt>
          <dd data-testid="menu-claims">{handle.claimedKeys.join(' ')}</dd>
          <dt>Composer text</dt>
          <dd>
            <pre data-testid="composer-text" className="font-mono whitespace-pre-wrap text-foreground">
              {text}
            </pre>
          </dd>
        </dl>
      </main>
    </ChatRuntimeProvider>
  );
}
