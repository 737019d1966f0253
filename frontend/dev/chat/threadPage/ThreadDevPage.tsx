// The thread's development page: a conversation of fixture messages in the real thread view, with
// a scripted live turn that answers whatever is sent. Its query chooses what it starts with:
// "state=loading" (the skeleton until threadDev.finishLoading()), "state=welcome" (no message),
// "turns=<n>" (n finished turns; 12 by default), "floating=1" (the panel maximised), "chat=<id>"
// (the composer keeps its draft for that chat). Its texts are
// fixed English, as it is a tool for developers and tests. window.threadDev drives it from a
// browser test or the benchmark.
import { useEffect, useMemo, useRef, useState, useSyncExternalStore } from 'react';
import { useOptionalWorkspaceLayout } from '../../../workspace/layout/workspaceLayoutContext';
import type { ChatMessage } from '../../../chat/messages/chatMessage';
import { appendLiveUserMessage, liveAssistantMessage } from '../../../chat/messages/transcriptMerge';
import { markLiveTurnStopped, type LiveTurn } from '../../../chat/turns/liveTurn';
import { ChatRuntimeProvider } from '../../../chat/runtime/ChatRuntimeProvider';
import { ThreadSlotsProvider, type ThreadSlots } from '../../../chat/runtime/threadSlots';
import { useAgentChatRuntime } from '../../../chat/runtime/useAgentChatRuntime';
import type { NewMessage } from '../../../chat/runtime/agentChatRuntime';
import { ChatThreadRoot } from '../../../chat/thread/ChatThreadRoot';
import { answerScript, completionPart, createScriptedLiveTurn, playScript, replyScript, richAnswerScript } from './scriptedLiveTurn';
import { fixtureConversation } from './threadFixtures';

interface ThreadDevControls {
  finishLoading: () => void;
  send: (text: string) => Promise<void>;
  /** Sends a question whose answer has tool calls of every outcome and a reply of every content kind. */
  sendRich: () => Promise<void>;
  /** Sends a question answered with exactly this reply text, streamed word by word. */
  sendReply: (reply: string) => Promise<void>;
  /** Sends a question answered with this reply, streamed word by word at `charactersPerSecond`. */
  streamReply: (reply: string, charactersPerSecond: number) => Promise<void>;
  /** Sends a question answered with this reply, cut into deltas of `partLength` characters, `partsPerSecond` of them a second. */
  streamInParts: (reply: string, partLength: number, partsPerSecond: number) => Promise<void>;
  /** Starts a turn and streams `perSecond` text deltas a second for `seconds`, then completes it. */
  stream: (perSecond: number, seconds: number) => Promise<void>;
  /** Holds the scripted answer where it stands, until released. */
  hold: () => void;
  release: () => void;
  /** How many times each agent message rendered, by message id. */
  renderCounts: () => Record<string, number>;
  messageIds: () => string[];
}

declare global {
  interface Window {
    threadDev?: ThreadDevControls;
  }
}

const renderCounts = new Map<string, number>();

/** Called on every render of an agent's message: the page's count of renders. */
function countRender(_text: string, _isLast: boolean, messageId: string): null {
  renderCounts.set(messageId, (renderCounts.get(messageId) ?? 0) + 1);
  return null;
}

/** Retrying a turn on this page only counts the retries. */
let retries = 0;

const SLOTS: ThreadSlots = {
  renderAssistantExtras: countRender,
  enableAttachments: true,
  onRetryTurn: () => {
    retries += 1;
    document.body.dataset.retries = String(retries);
  },
};

function slotsOf(query: URLSearchParams): ThreadSlots {
  const chatId = query.get('chat');
  return chatId ? { ...SLOTS, uploadScope: { chatId } } : SLOTS;
}

let storedSerial = 0;

/** The stored form of a finished live turn: the user's message and the agent's answer. */
function storedMessages(turn: LiveTurn): ChatMessage[] {
  storedSerial += 1;
  const reply = turn.timeline.flatMap((item) => (item.type === 'text' ? [item.text] : [])).join('');
  const user: ChatMessage = { id: `stored-user-${String(storedSerial)}`, role: 'user', content: turn.userText ?? '', createdAt: turn.workTrace.startedAt };
  const answer: ChatMessage = { id: `stored-answer-${String(storedSerial)}`, role: 'assistant', content: reply, createdAt: turn.workTrace.startedAt, workTrace: turn.workTrace };
  if (turn.stopped) answer.stopped = true;
  return [user, answer];
}

function fixtureTranscript(query: URLSearchParams): ChatMessage[] {
  return fixtureConversation(Number(query.get('turns') ?? '12'));
}

function initialTranscript(query: URLSearchParams): ChatMessage[] {
  const state = query.get('state');
  return state === 'welcome' || state === 'loading' ? [] : fixtureTranscript(query);
}

function MaximisedPanel() {
  const layout = useOptionalWorkspaceLayout();
  useEffect(() => {
    layout?.setContextualMaximized(true);
    // Once, on opening.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
  return (
    <div className="absolute inset-0 flex items-center justify-center bg-sunken text-sm text-muted-foreground">
      The contextual panel, maximised
    </div>
  );
}

export function ThreadDevPage() {
  const [query] = useState(() => new URLSearchParams(window.location.search));
  const [transcript, setTranscript] = useState(() => initialTranscript(query));
  const [loading, setLoading] = useState(query.get('state') === 'loading');
  const [live] = useState(createScriptedLiveTurn);
  const turn = useSyncExternalStore(live.subscribe, live.getTurn, live.getTurn);
  const playing = useRef<AbortController | null>(null);

  const messages = useMemo(
    () => (turn ? [...appendLiveUserMessage(transcript, turn), liveAssistantMessage(turn)] : transcript),
    [transcript, turn],
  );
  const running = turn !== null && turn.workTrace.status === 'running';

  const settle = () => {
    const finished = live.getTurn();
    live.clear();
    if (finished) setTranscript((previous) => [...previous, ...storedMessages(finished)]);
  };

  const runTurn = async (text: string, play: (signal: AbortSignal) => Promise<boolean>) => {
    playing.current?.abort();
    const controller = new AbortController();
    playing.current = controller;
    const previous = live.getTurn();
    if (previous) setTranscript((stored) => [...stored, ...storedMessages(previous)]);
    live.start(text);
    if (!(await play(controller.signal))) return;
    live.apply([completionPart()]);
    // The finished turn stays a moment, as it does while a page refreshes the transcript.
    await new Promise((resolve) => setTimeout(resolve, 1500));
    if (!controller.signal.aborted) settle();
  };

  const onNew = (message: NewMessage) => {
    void runTurn(message.text, (signal) => playScript(live, answerScript(), signal));
  };
  const onCancel = () => {
    playing.current?.abort();
    live.update((current) => markLiveTurnStopped(current));
  };

  useEffect(() => {
    window.threadDev = {
      finishLoading: () => {
        setTranscript(fixtureTranscript(query));
        setLoading(false);
      },
      send: (text) => runTurn(text, (signal) => playScript(live, answerScript(), signal)),
      sendReply: (reply) => runTurn('Answer with this reply', (signal) => playScript(live, replyScript(reply), signal)),
      sendRich: () => runTurn('Close March and show me the differences', (signal) => playScript(live, richAnswerScript(), signal)),
      streamReply: (reply, charactersPerSecond) =>
        runTurn('Answer with this long reply', async (signal) => {
          // Paced by the clock, not by a chain of timers, so the rate holds over minutes.
          const words = reply.split(/(?<=[ \n])/);
          const start = performance.now();
          let sentCharacters = 0;
          for (let next = 0; next < words.length && !signal.aborted; ) {
            const due = ((performance.now() - start) / 1000) * charactersPerSecond;
            const parts: Record<string, unknown>[] = [];
            for (; next < words.length && sentCharacters <= due; next += 1) {
              const delta = words[next] ?? '';
              parts.push({ type: 'text-delta', delta });
              sentCharacters += delta.length;
            }
            if (parts.length > 0) live.apply(parts);
            await new Promise((resolve) => setTimeout(resolve, 16));
          }
          return !signal.aborted;
        }),
      streamInParts: (reply, partLength, partsPerSecond) =>
        runTurn('Answer with this very long reply', async (signal) => {
          const total = Math.ceil(reply.length / partLength);
          const start = performance.now();
          for (let sent = 0; sent < total && !signal.aborted; ) {
            const due = Math.min(total, Math.floor(((performance.now() - start) / 1000) * partsPerSecond) + 1);
            const parts: Record<string, unknown>[] = [];
            for (; sent < due; sent += 1) parts.push({ type: 'text-delta', delta: reply.slice(sent * partLength, (sent + 1) * partLength) });
            live.apply(parts);
            await new Promise((resolve) => setTimeout(resolve, 16));
          }
          return !signal.aborted;
        }),
      stream: (perSecond, seconds) =>
        runTurn('Stream a long answer', async (signal) => {
          const total = perSecond * seconds;
          const start = performance.now();
          for (let sent = 0; sent < total && !signal.aborted; ) {
            const due = Math.min(total, Math.floor(((performance.now() - start) / 1000) * perSecond) + 1);
            const parts: Record<string, unknown>[] = [];
            for (; sent < due; sent += 1) parts.push({ type: 'text-delta', delta: sent % 12 === 11 ? 'lines.\n\n' : 'ledger ' });
            live.apply(parts);
            await new Promise((resolve) => setTimeout(resolve, 1000 / perSecond));
          }
          return !signal.aborted;
        }),
      hold: () => live.hold(),
      release: () => live.release(),
      renderCounts: () => Object.fromEntries(renderCounts),
      messageIds: () => transcript.map((message) => message.id),
    };
  });

  const runtime = useAgentChatRuntime({ messages, isRunning: running, isLoading: loading, onNew, onCancel, enableAttachments: true });
  const floating = query.get('floating') === '1';
  const [slots] = useState(() => slotsOf(query));

  return (
    <div className="flex h-screen flex-col bg-background text-foreground">
      <header className="flex h-11 shrink-0 items-center border-b border-border px-4">
        <h1 className="text-sm font-medium">Reconciliation chat</h1>
      </header>
      <main className="relative flex min-h-0 flex-1 flex-col">
        {floating ? <MaximisedPanel /> : null}
        <ChatRuntimeProvider runtime={runtime}>
          <ThreadSlotsProvider slots={slots}>
            <ChatThreadRoot />
          </ThreadSlotsProvider>
        </ChatRuntimeProvider>
      </main>
    </div>
  );
}
