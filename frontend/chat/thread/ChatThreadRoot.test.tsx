import { act, fireEvent, render, renderHook, screen, waitFor, within } from '@testing-library/react';
import { useState, type ReactNode } from 'react';
import { MemoryRouter } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { WithAppChatSlots } from '../../testing/chatSlots';
import { stubResizeObserver } from '../../testing/stubResizeObserver';
import type { ChatMessage } from '../messages/chatMessage';
import type { ChatSlotEntry } from '../sessions/chatSlotEntry';
import type { AgentChatRuntime } from '../runtime/agentChatRuntime';
import { ChatLayoutContext, type ChatLayout } from '../runtime/chatLayout';
import { ChatRuntimeProvider } from '../runtime/ChatRuntimeProvider';
import { ChatSlotsContext } from '../sessions/chatSlots';
import { ThreadSlotsProvider, useThreadSlots, type ThreadSlots } from '../runtime/threadSlots';
import { useAgentChatRuntime, type AgentChatRuntimeOptions } from '../runtime/useAgentChatRuntime';
import type { WorkTrace } from '../turns/workTrace';
import { loadMarkdownRenderer } from './AssistantMarkdown';
import { ChatThreadRoot } from './ChatThreadRoot';
import type { ThreadCardDefinition, ThreadCardPlace, ThreadCardProps } from './threadCardDefinition';
import { joinThreadCards, ThreadCardsProvider } from './ThreadCards';
import { loadThreadCards } from './threadCardsOnDemand';

const T0 = '2026-03-14T14:30:00.000Z';

beforeEach(() => {
  stubResizeObserver();
});
afterEach(() => {
  vi.useRealTimers();
});

interface HostProps {
  options: Partial<AgentChatRuntimeOptions>;
  slots?: ThreadSlots;
  onRuntime?: (runtime: AgentChatRuntime) => void;
  projectId?: string | null;
}

function Host({ options, slots = {}, onRuntime, projectId = null }: HostProps) {
  const runtime = useAgentChatRuntime({ messages: [], isRunning: false, onNew: vi.fn(), onCancel: vi.fn(), ...options });
  onRuntime?.(runtime);
  return (
    <ChatRuntimeProvider runtime={runtime}>
      <ThreadSlotsProvider slots={slots}>
        <ChatThreadRoot projectId={projectId} />
      </ThreadSlotsProvider>
    </ChatRuntimeProvider>
  );
}

function renderThread(options: Partial<AgentChatRuntimeOptions>, slots?: ThreadSlots, wrap: (node: ReactNode) => ReactNode = (node) => node) {
  let runtime: AgentChatRuntime | undefined;
  const view = render(<MemoryRouter>{wrap(<Host options={options} slots={slots} onRuntime={(made) => (runtime = made)} />)}</MemoryRouter>);
  return { ...view, runtime: () => runtime as AgentChatRuntime };
}

/** Runs an action and lets the composer's editor commit what it read, which it does after the task. */
async function andLetEditorCommit(action: () => void): Promise<void> {
  await act(async () => {
    action();
    await Promise.resolve();
  });
}

function record(id: string, role: ChatMessage['role'], extra: Partial<ChatMessage> = {}): ChatMessage {
  return { id, role, content: role === 'user' ? 'Compare the ledger' : 'Six lines differ.', createdAt: T0, ...extra };
}

describe('the thread while loading and when empty', () => {
  it('shows the conversation skeleton while loading with no message', () => {
    renderThread({ isLoading: true });
    expect(screen.getByRole('status', { name: 'Loading conversation' })).toHaveTextContent('Loading conversation…');
    expect(screen.queryByRole('textbox')).not.toBeInTheDocument();
  });

  it('shows the welcome and the composer under it, without the working footer', () => {
    renderThread({ isRunning: true });
    expect(screen.getByRole('heading', { name: 'What do you want to build today?' })).toBeInTheDocument();
    expect(screen.getByRole('textbox', { name: 'Message for the agent' })).toHaveAttribute('data-testid', 'chat-composer-input');
    expect(document.querySelector('[data-slot="working-footer"]')).toBeNull();
  });

  it.each([
    { name: 'the page’s welcome', slots: { welcome: <p>Pick a project first</p> }, shows: 'Pick a project first' },
    { name: 'nothing for an empty welcome', slots: { welcome: null }, shows: null },
  ])('shows $name', ({ slots, shows }) => {
    renderThread({}, slots);
    expect(screen.queryByRole('heading', { name: 'What do you want to build today?' })).not.toBeInTheDocument();
    if (shows) expect(screen.getByText(shows)).toBeInTheDocument();
  });

  it('refuses to read the slots outside their provider', () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    expect(() => renderHook(() => useThreadSlots())).toThrow('useThreadSlots requires ThreadSlotsProvider');
  });
});

describe('user messages', () => {
  it('shows a "/" and skill message as the chip alone, linked to the skill', () => {
    renderThread({ messages: [record('u1', 'user', { content: '/reconcile', invokedSkill: { id: 'skill-7', name: 'reconcile' } })] });
    const chip = screen.getByRole('link', { name: '/reconcile' });
    expect(chip).toHaveAttribute('href', '/settings/skills?skill=skill-7');
    expect(chip.parentElement?.textContent).toBe('/reconcile');
  });

  it.each([
    { name: 'the first entry that claims it', content: 'Where is March?\n#ledger', shows: 'Ledger question: Where is March?' },
    { name: 'its text when no entry claims it', content: 'Where is March?', shows: 'Where is March?' },
  ])('shows a sent message through $name', ({ content, shows }) => {
    const ledgerQuestion = (text: string) => (text.endsWith('\n#ledger') ? text.slice(0, -'\n#ledger'.length) : null);
    const entries: ChatSlotEntry[] = [
      { place: 'user-message', claims: ({ text }) => ledgerQuestion(text) !== null, View: ({ text }) => <p>Ledger question: {ledgerQuestion(text)}</p> },
      { place: 'user-message', claims: ({ text }) => ledgerQuestion(text) !== null, View: () => <p>Claimed by the second entry</p> },
    ];
    renderThread({ messages: [record('u1', 'user', { content })] }, undefined, (node) => <ChatSlotsContext.Provider value={entries}>{node}</ChatSlotsContext.Provider>);
    expect(document.querySelector('[data-slot="user-message"]')).toHaveTextContent(shows);
  });

  it.each([
    { name: 'the thread’s project', projectId: 'p-1', label: 'Filtro de pendientes · lado B · conjunto 1' },
    { name: 'another project', projectId: 'p-2', label: null },
    { name: 'no project', projectId: null, label: null },
  ])('shows a reconciliation-filter question with its label for $name only', ({ projectId, label }) => {
    const context = { appId: 'app-7', projectId: 'p-1', automationId: 'auto-3', functionNode: 'match', operation: 'manual_compensate', side: 'right', panel: 'left' };
    const content = `Show the open lines\n[App reconciliation filter context]\n${JSON.stringify(context)}`;
    // The Apps' entry in the app's list of the chat's slots shows the question.
    render(
      <MemoryRouter>
        <WithAppChatSlots>
          <Host options={{ messages: [record('u1', 'user', { content })] }} projectId={projectId} />
        </WithAppChatSlots>
      </MemoryRouter>,
    );
    const message = document.querySelector<HTMLElement>('[data-slot="user-message"]') as HTMLElement;
    if (label === null) {
      expect(message).toHaveTextContent('[App reconciliation filter context]');
    } else {
      expect(within(message).getByText(label)).toBeInTheDocument();
      expect(message).not.toHaveTextContent('reconciliation filter context');
      expect(message).toHaveTextContent('Show the open lines');
    }
  });

  it('shows the scheduled origin, the send time and a copy of the stored text', async () => {
    const writeText = vi.fn(() => Promise.resolve());
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
    const stored = 'Compare the ledger\n\n[File adjunto: march.csv; 12 bytes; text/csv]';
    renderThread({ messages: [record('u1', 'user', { content: stored, origin: 'scheduled_task' })] });
    const message = document.querySelector<HTMLElement>('[data-slot="user-message"]');
    expect(message).not.toBeNull();
    const inMessage = within(message as HTMLElement);
    expect(inMessage.getByText('Sent by scheduled task')).toBeInTheDocument();
    expect(inMessage.getByText('Mar 14 at 9:30 AM')).toBeInTheDocument();
    expect(inMessage.getByRole('list', { name: 'Attached files' })).toHaveTextContent('march.csv');
    await act(async () => {
      fireEvent.click(inMessage.getByRole('button', { name: 'Copy message' }));
      await Promise.resolve();
    });
    expect(writeText).toHaveBeenCalledWith(stored);
    expect(inMessage.getByRole('button', { name: 'Copied' })).toBeInTheDocument();
  });

  it('shows a receipt message as its summary only, in its first paint once the cards are in', async () => {
    // The chat's workspaces load the cards before they show a thread.
    await loadThreadCards();
    const summary = { submissionIdentity: 'req-1', pending: false, items: [{ questionId: 'q1', question: 'Which month?', answer: 'Omitida' }] };
    renderThread({ messages: [record('u1', 'user', { content: 'answered', decisionReceiptSummary: summary })] });
    expect(screen.getByRole('region', { name: 'Summary of submitted answers' })).toHaveTextContent('Which month?Omitida');
    expect(screen.queryByText('answered')).not.toBeInTheDocument();
  });

  it('edits a sent message: Cancel ends editing, Resend hands the new text to the page', async () => {
    const onEdit = vi.fn();
    const view = renderThread({ messages: [record('u1', 'user')], onEdit });
    await andLetEditorCommit(() => view.runtime().startEdit('u1'));
    expect(screen.getAllByRole('textbox')[0]).toHaveTextContent('Compare the ledger');
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(screen.getByText('Compare the ledger')).toBeInTheDocument();
    act(() => view.runtime().startEdit('u1'));
    act(() => view.runtime().editComposer()?.setText('Compare April'));
    await act(async () => {
      fireEvent.click(screen.getByRole('button', { name: 'Resend' }));
      await Promise.resolve();
    });
    expect(onEdit).toHaveBeenCalledWith({ messageId: 'u1', text: 'Compare April' });
    expect(screen.queryByRole('button', { name: 'Resend' })).not.toBeInTheDocument();
  });
});

function trace(extra: Partial<WorkTrace>): WorkTrace {
  return {
    status: 'completed',
    startedAt: '2026-03-14T10:00:00.000Z',
    entries: [{ type: 'native-narrative', id: 'n1', source: 'agent', text: 'Reading the ledger', segments: [], status: 'completed' }],
    ...extra,
  };
}

describe('assistant messages', () => {
  it('shows a finished trace as "Worked for 3m 05s", closed until toggled', () => {
    renderThread({ messages: [record('u1', 'user'), record('a1', 'assistant', { workTrace: trace({ completedAt: '2026-03-14T10:03:05.000Z' }) })] });
    const toggle = screen.getByRole('button', { name: 'Worked for 3m 05s' });
    expect(toggle).toHaveAttribute('aria-expanded', 'false');
    expect(screen.queryByText('Reading the ledger')).not.toBeInTheDocument();
    fireEvent.click(toggle);
    expect(screen.getByText('Reading the ledger')).toBeInTheDocument();
    expect(screen.getByText('Six lines differ.')).toBeInTheDocument();
  });

  it('marks a failed trace red', () => {
    renderThread({ messages: [record('a1', 'assistant', { workTrace: trace({ status: 'failed', completedAt: '2026-03-14T10:00:42.000Z' }) })] });
    expect(screen.getByText('Failed after').closest('[data-trace-status]')).toHaveClass('text-destructive');
    expect(screen.getByRole('button', { name: 'Failed after 42s' })).toBeInTheDocument();
  });

  it('ticks "Working for" every second while the trace runs', () => {
    vi.useFakeTimers({ now: Date.parse('2026-03-14T10:00:00.000Z') });
    renderThread({ isRunning: true, messages: [record('u1', 'user'), record('__agent-turn-live__', 'assistant', { content: '', workTrace: trace({ status: 'running' }) })] });
    expect(screen.getByRole('button', { name: 'Working for 0s' })).toBeInTheDocument();
    act(() => {
      vi.advanceTimersByTime(3000);
    });
    expect(screen.getByRole('button', { name: 'Working for 3s' })).toBeInTheDocument();
    // The trace shows the work, so the footer keeps only its dot.
    expect(screen.getByRole('status', { name: 'Working…' })).not.toHaveTextContent('Thinking…');
  });

  it('groups three finished tools under their count, closed', async () => {
    const tools = ['read_document', 'search_document', 'inspect_attachment'].map((toolName, index) => ({
      toolCallId: `c${String(index)}`,
      toolName,
      label: toolName,
      status: 'completed' as const,
    }));
    renderThread({ messages: [record('u1', 'user'), record('a1', 'assistant', { toolActivities: tools })] });
    // The tool groups load on demand.
    const group = await screen.findByRole('button', { name: '3 agent actions' });
    expect(group).toHaveAttribute('aria-expanded', 'false');
  });

  it('puts the action bar under the last assistant message of a turn only, not while it runs', () => {
    renderThread({ messages: [record('u1', 'user'), record('a1', 'assistant', { content: 'one' }), record('a2', 'assistant', { content: 'two' })] });
    const bars = screen.getAllByRole('button', { name: 'Copy' });
    expect(bars).toHaveLength(1);
    expect(bars[0]?.closest('[data-message-id]')).toHaveAttribute('data-message-id', 'a2');
  });

  it('ends a stopped message with the note and "Continue from here" when the page offers it', () => {
    const onContinueStopped = vi.fn();
    renderThread({ messages: [record('u1', 'user'), record('a1', 'assistant', { stopped: true })] }, { onContinueStopped });
    expect(screen.getByText('You stopped this run. The partial answer is kept.')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Continue from here' }));
    expect(onContinueStopped).toHaveBeenCalled();
  });

  it('tells how long a stopped message with a work trace ran, in place of the note', () => {
    const workTrace: WorkTrace = { status: 'stopped', startedAt: T0, completedAt: '2026-03-14T14:30:03.400Z', entries: [] };
    renderThread({ messages: [record('u1', 'user'), record('a1', 'assistant', { stopped: true, workTrace })] }, { onContinueStopped: vi.fn() });
    expect(screen.getByText('You stopped after', { exact: false })).toHaveTextContent('You stopped after 3s');
    expect(screen.queryByText('You stopped this run. The partial answer is kept.')).not.toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Continue from here' })).toBeInTheDocument();
  });

  it('shows a failed message’s failure in a red box', () => {
    renderThread({ messages: [record('u1', 'user'), record('a1', 'assistant', { content: '', failure: 'The agent run could not be completed' })] });
    // Told in the member's words, as the banner tells it.
    expect(screen.getByRole('alert')).toHaveTextContent('The agent stopped before completing your request.');
  });
});

describe('the end of a run', () => {
  const REPLY = 'The ledger and the bank differ on one line.\n\n```ts\nconst difference = 12.5;\n```\n\nBook the reversal before the close.';
  const question = record('u1', 'user');
  const liveReply = (status: WorkTrace['status']) =>
    record('__agent-turn-live__', 'assistant', { content: '', workTrace: trace({ status }), timeline: [{ type: 'text', text: REPLY }] });
  const storedReply = record('a1', 'assistant', { content: REPLY, workTrace: trace({ completedAt: '2026-03-14T10:00:09.000Z' }) });

  async function loadRenderer(): Promise<void> {
    await act(async () => {
      await loadMarkdownRenderer();
    });
  }

  function renderSwap(live: ChatMessage) {
    const host = (messages: ChatMessage[], isRunning: boolean) => (
      <MemoryRouter>
        <Host options={{ messages, isRunning }} />
      </MemoryRouter>
    );
    const view = render(host([question, live], live.workTrace?.status === 'running'));
    return { swap: () => view.rerender(host([question, storedReply], false)) };
  }

  it('keeps the finished reply’s rendered blocks when the stored reply takes the live one’s place', async () => {
    const { swap } = renderSwap(liveReply('completed'));
    await loadRenderer();
    const block = document.querySelector('[data-slot="code-block"]');
    expect(block).toHaveTextContent('const difference = 12.5;');
    swap();
    expect(document.querySelector('[data-message-id="a1"] [data-slot="code-block"]')).toBe(block);
  });

  it('shows the stored reply whole at once, without sliding words in, where the live one was still being revealed', async () => {
    const { swap } = renderSwap(liveReply('running'));
    // The renderer is in before the swap, so what shows after it is the reply as rendered.
    await loadRenderer();
    swap();
    const shown = document.querySelector('[data-message-id="a1"] [data-slot="assistant-markdown"]');
    expect(shown).toHaveTextContent('Book the reversal before the close.');
    expect(shown?.querySelector('.qnt-word')).toBeNull();
  });
});

describe('the composer in the thread', () => {
  it('sends with Enter, emptying the field at once', async () => {
    const onNew = vi.fn(() => new Promise<void>(() => undefined));
    const view = renderThread({ messages: [record('u1', 'user'), record('a1', 'assistant')], onNew });
    const input = screen.getByRole('textbox', { name: 'Message for the agent' });
    await andLetEditorCommit(() => view.runtime().composer.setText('And April?'));
    expect(input).toHaveTextContent('And April?');
    await andLetEditorCommit(() => fireEvent.keyDown(input, { key: 'Enter' }));
    expect(onNew).toHaveBeenCalledWith({ text: 'And April?', attachments: [] });
    expect(input).toHaveTextContent('');
  });

  it('offers the stop while a turn runs and the composer is empty, and the queue once it holds a draft', () => {
    const onCancel = vi.fn();
    const view = renderThread({ isRunning: true, messages: [record('u1', 'user')], onCancel });
    fireEvent.click(screen.getByRole('button', { name: 'Stop response' }));
    expect(onCancel).toHaveBeenCalledTimes(1);
    act(() => view.runtime().composer.setText('then April'));
    expect(screen.getByRole('button', { name: 'Queue message' })).toHaveAttribute('data-testid', 'chat-composer-submit-queue');
  });
});

describe('files dropped on the thread', () => {
  const file = new File(['a,b'], 'march.csv', { type: 'text/csv' });
  const transfer = { types: ['Files'], files: [file], items: [], dropEffect: 'none' };

  it('shows the overlay while files are dragged over it and hands dropped files to the composer, which sends them', async () => {
    const onNew = vi.fn();
    renderThread({ messages: [record('u1', 'user'), record('a1', 'assistant')], enableAttachments: true, onNew });
    const thread = document.querySelector('[data-slot="chat-thread"]') as HTMLElement;
    fireEvent.dragEnter(thread, { dataTransfer: transfer });
    expect(screen.getByText('Drop files to attach')).toBeInTheDocument();
    fireEvent.drop(thread, { dataTransfer: transfer });
    expect(screen.queryByText('Drop files to attach')).not.toBeInTheDocument();
    expect(await screen.findByRole('list', { name: '1 attached file' }, { timeout: 10_000 })).toHaveTextContent('march.csv');
    await act(async () => {
      fireEvent.click(screen.getByRole('button', { name: 'Send message' }));
      await Promise.resolve();
    });
    expect(onNew).toHaveBeenCalledWith({ text: '', attachments: [expect.objectContaining({ name: 'march.csv', status: { type: 'complete' } })] });
  });

  /** A drop whose one file the browser hands over only when `release` is called, as a slow disk would. */
  function slowDrop(dropped: File) {
    let release: () => void = () => undefined;
    const entry = { isFile: true, isDirectory: false, name: dropped.name, file: (resolve: (read: File) => void) => (release = () => resolve(dropped)) };
    const item = { kind: 'file', webkitGetAsEntry: () => entry, getAsFile: () => dropped };
    return { transfer: { types: ['Files'], files: [dropped], items: [item], dropEffect: 'none' }, release: () => release() };
  }

  /** The drop effect a drag of files over the thread gets: "copy" while the thread takes a drop. */
  function dropEffectOver(thread: HTMLElement): string {
    const probe = { types: ['Files'], dropEffect: 'none' };
    fireEvent.dragOver(thread, { dataTransfer: probe });
    return probe.dropEffect;
  }

  it.each([
    { name: 'attached', first: new File(['a,b'], 'ledger.csv', { type: 'text/csv' }), lines: ['Wait for the current files to finish attaching.'], attached: ['ledger.csv'] },
    {
      name: 'refused',
      first: new File([], 'empty.csv', { type: 'text/csv' }),
      lines: ['empty.csv: This file is empty. Choose a file with content.', 'Wait for the current files to finish attaching.'],
      attached: [],
    },
  ])('keeps the notice of a drop refused while a slow drop was $name, until a later drop', async ({ first, lines, attached }) => {
    renderThread({ messages: [record('u1', 'user')], enableAttachments: true });
    const thread = document.querySelector('[data-slot="chat-thread"]') as HTMLElement;
    const slow = slowDrop(first);
    fireEvent.drop(thread, { dataTransfer: slow.transfer });
    fireEvent.drop(thread, { dataTransfer: transfer });
    expect(await screen.findByRole('alert')).toHaveTextContent('Wait for the current files to finish attaching.');

    act(() => slow.release());
    // Once the slow drop has ended, the thread takes drops again; its error is set by then.
    await waitFor(() => expect(dropEffectOver(thread)).toBe('copy'));
    await act(() => Promise.resolve());
    expect(screen.getByRole('alert').textContent).toContain(lines.join('\n'));
    const attachedNames = () => within(screen.queryByRole('list', { name: /attached file/ }) ?? document.createElement('ul')).queryAllByText(/\.csv$/).map((name) => name.textContent);
    await waitFor(() => expect(attachedNames()).toEqual(attached));

    // Dropped again, the refused file is attached and the notice goes.
    fireEvent.drop(thread, { dataTransfer: transfer });
    await waitFor(() => expect(attachedNames()).toEqual([...attached, 'march.csv']));
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();
  });

  it('takes no files while attachments are off', () => {
    renderThread({ messages: [record('u1', 'user')] });
    const thread = document.querySelector('[data-slot="chat-thread"]') as HTMLElement;
    fireEvent.dragEnter(thread, { dataTransfer: transfer });
    fireEvent.drop(thread, { dataTransfer: transfer });
    expect(screen.queryByText('Drop files to attach')).not.toBeInTheDocument();
    expect(screen.queryByRole('list', { name: '1 attached file' })).not.toBeInTheDocument();
  });
});

const LAYOUT: ChatLayout = {
  chatPosition: 'left',
  setChatPosition: () => undefined,
  chatRatio: 0.5,
  contextualVisible: true,
  setContextualVisible: () => undefined,
  isContextualMaximized: false,
  sidebarCollapsed: false,
  sidebarWidth: 280,
};

/** The layout of a hosting workspace whose panel a button maximises and restores. */
function MaximizableLayout({ children }: { children: ReactNode }) {
  const [isContextualMaximized, setMaximized] = useState(false);
  return (
    <ChatLayoutContext.Provider value={{ ...LAYOUT, isContextualMaximized }}>
      <button type="button" onClick={() => setMaximized(!isContextualMaximized)}>
        toggle panel
      </button>
      {children}
    </ChatLayoutContext.Provider>
  );
}

describe('the floating composer while the panel is maximised', () => {
  function renderFloating() {
    const view = renderThread({ messages: [record('u1', 'user'), record('a1', 'assistant')] }, {}, (node) => (
      <MaximizableLayout>{node}</MaximizableLayout>
    ));
    fireEvent.click(screen.getByRole('button', { name: 'toggle panel' }));
    return view;
  }

  it('hides the messages and floats the composer', () => {
    renderFloating();
    expect(screen.queryByText('Six lines differ.')).not.toBeInTheDocument();
    expect(document.querySelector('[data-slot="floating-composer"]')).toHaveAttribute('data-state', 'open');
  });

  it('collapses to a pill that says a draft is ready, moving the focus to it and back to the input', () => {
    vi.stubGlobal('requestAnimationFrame', (callback: FrameRequestCallback) => setTimeout(() => callback(0), 0));
    vi.useFakeTimers();
    const view = renderFloating();
    act(() => view.runtime().composer.setText('half a thought'));
    fireEvent.click(screen.getByRole('button', { name: 'Collapse chat composer' }));
    const pill = screen.getByRole('button', { name: 'Open chat composer, draft ready' });
    expect(pill).toHaveTextContent('Agent chatDraft ready');
    expect(pill).toHaveFocus();
    fireEvent.click(pill);
    act(() => {
      vi.runOnlyPendingTimers();
    });
    expect(screen.getByRole('textbox', { name: 'Message for the agent' })).toHaveFocus();
  });

  it('opens again when the panel is no longer maximised', () => {
    renderFloating();
    fireEvent.click(screen.getByRole('button', { name: 'Collapse chat composer' }));
    expect(screen.getByRole('button', { name: 'Open chat composer' })).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'toggle panel' }));
    expect(screen.getByText('Six lines differ.')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'toggle panel' }));
    expect(document.querySelector('[data-slot="floating-composer"]')).toHaveAttribute('data-state', 'open');
  });
});

describe('a long conversation', () => {
  it('opens with its newest messages and puts the older ones in above them while the page is idle', async () => {
    const messages = Array.from({ length: 60 }, (_, index) =>
      record(`m${String(index)}`, index % 2 === 0 ? 'user' : 'assistant', { content: `Message ${String(index)}` }),
    );
    renderThread({ messages });
    expect(screen.getByText('Message 59')).toBeInTheDocument();
    expect(screen.queryByText('Message 19')).not.toBeInTheDocument();
    expect(screen.getByText('Message 20')).toBeInTheDocument();
    expect(await screen.findByText('Message 0')).toBeInTheDocument();
  });

  it('puts an older message in at once when the location fragment names it, and centres it', () => {
    const scrolled: { id: string; options: unknown }[] = [];
    Element.prototype.scrollIntoView = function (this: Element, options?: boolean | ScrollIntoViewOptions) {
      scrolled.push({ id: this.id, options });
    };
    window.location.hash = '#message-m5';
    try {
      const messages = Array.from({ length: 60 }, (_, index) =>
        record(`m${String(index)}`, index % 2 === 0 ? 'user' : 'assistant', { content: `Message ${String(index)}` }),
      );
      renderThread({ messages });
      expect(document.getElementById('message-m5')).toHaveTextContent('Message 5');
      expect(scrolled).toEqual([{ id: 'message-m5', options: { block: 'center' } }]);
    } finally {
      window.location.hash = '';
      delete (Element.prototype as Partial<Element>).scrollIntoView;
    }
  });
});

describe('the page’s slots', () => {
  it('follows a slot the page changes', () => {
    function Page() {
      const [note, setNote] = useState('first note');
      return (
        <>
          <button type="button" onClick={() => setNote('second note')}>
            change
          </button>
          <Host options={{ messages: [record('u1', 'user')] }} slots={{ beforeMessages: <p>{note}</p> }} />
        </>
      );
    }
    render(
      <MemoryRouter>
        <Page />
      </MemoryRouter>,
    );
    expect(screen.getByText('first note')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'change' }));
    expect(screen.getByText('second note')).toBeInTheDocument();
  });
});

describe('the cards registered for a tool', () => {
  // A made-up card of a made-up tool: it lists the calls it was given and can ask the agent to go on.
  function LedgerCountCard({ calls, isRunning, thread }: ThreadCardProps) {
    return (
      <section aria-label="Ledger count">
        <p>{calls.map((call) => call.result?.summary).join(' · ')}</p>
        {isRunning ? <p>counting</p> : null}
        <button type="button" onClick={() => thread.send('Count again')}>
          Count again
        </button>
      </section>
    );
  }

  function ledgerCard(place: ThreadCardPlace = 'below-reply') {
    const load = vi.fn(() => Promise.resolve(LedgerCountCard));
    const card: ThreadCardDefinition = { toolName: 'count_ledgers', place, load };
    return { card, load, wrap: (node: ReactNode) => <ThreadCardsProvider cards={[card]}>{node}</ThreadCardsProvider> };
  }

  const count = (toolCallId: string, status: 'completed' | 'failed' | 'running', summary = '') => ({
    toolCallId,
    toolName: 'count_ledgers',
    label: 'Ledgers counted',
    status,
    summary,
  });

  it.each([
    { name: 'a message without a call of its tool', tools: [{ ...count('c1', 'completed'), toolName: 'read_document' }] },
    { name: 'a call still running', tools: [count('c1', 'running')] },
    { name: 'a failed call', tools: [count('c1', 'failed', 'No ledgers')] },
  ])('neither shows nor loads the card for $name', ({ tools }) => {
    const { load, wrap } = ledgerCard();
    renderThread({ messages: [record('u1', 'user'), record('a1', 'assistant', { toolActivities: tools })] }, undefined, wrap);
    expect(screen.getByText('Six lines differ.')).toBeInTheDocument();
    expect(load).not.toHaveBeenCalled();
    expect(screen.queryByRole('region', { name: 'Ledger count' })).toBeNull();
  });

  it('loads the card for a finished call of its tool and gives it the message’s successful calls, in order', async () => {
    const { load, wrap } = ledgerCard();
    const tools = [count('c1', 'completed', 'Three ledgers'), count('c2', 'failed', 'Refused'), count('c3', 'completed', 'Four ledgers')];
    renderThread({ messages: [record('u1', 'user'), record('a1', 'assistant', { toolActivities: tools })] }, undefined, wrap);
    const card = await screen.findByRole('region', { name: 'Ledger count' });
    expect(card).toHaveTextContent('Three ledgers · Four ledgers');
    expect(card).not.toHaveTextContent('counting');
    expect(load).toHaveBeenCalledTimes(1);
  });

  it.each([
    { place: 'above-reply' as const, follows: Node.DOCUMENT_POSITION_PRECEDING },
    { place: 'below-reply' as const, follows: Node.DOCUMENT_POSITION_FOLLOWING },
  ])('puts a card of the place $place on its side of the reply', async ({ place, follows }) => {
    const { wrap } = ledgerCard(place);
    renderThread({ messages: [record('u1', 'user'), record('a1', 'assistant', { toolActivities: [count('c1', 'completed', 'Three ledgers')] })] }, undefined, wrap);
    const card = await screen.findByRole('region', { name: 'Ledger count' });
    expect(screen.getByText('Six lines differ.').compareDocumentPosition(card) & follows).toBeTruthy();
  });

  it('lets the card send a message to the agent', async () => {
    const { wrap } = ledgerCard();
    const onNew = vi.fn();
    renderThread({ messages: [record('u1', 'user'), record('a1', 'assistant', { toolActivities: [count('c1', 'completed', 'Three ledgers')] })], onNew }, undefined, wrap);
    fireEvent.click(await screen.findByRole('button', { name: 'Count again' }));
    await waitFor(() => expect(onNew).toHaveBeenCalledWith({ text: 'Count again', attachments: [] }));
  });

  it('refuses a second card for a tool', () => {
    const { card } = ledgerCard();
    expect(() => joinThreadCards([card], [ledgerCard('above-reply').card])).toThrow('Two thread cards for the tool "count_ledgers"');
  });
});
