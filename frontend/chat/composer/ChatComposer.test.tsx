import { act, fireEvent, render, screen } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { stubResizeObserver } from '../../testing/stubResizeObserver';
import { ChatThreadRoot } from '../thread/ChatThreadRoot';
import type { AgentChatRuntime } from '../runtime/agentChatRuntime';
import { ChatRuntimeProvider } from '../runtime/ChatRuntimeProvider';
import { ThreadSlotsProvider, type ThreadSlots } from '../runtime/threadSlots';
import { useAgentChatRuntime, type AgentChatRuntimeOptions } from '../runtime/useAgentChatRuntime';

beforeEach(() => {
  stubResizeObserver();
  sessionStorage.clear();
});
afterEach(() => {
  vi.restoreAllMocks();
});

const PLAN_ONLY = ':command[Plan]{name=plan} ';

interface HostProps {
  options: Partial<AgentChatRuntimeOptions>;
  slots: ThreadSlots;
  onRuntime: (runtime: AgentChatRuntime) => void;
}

function Host({ options, slots, onRuntime }: HostProps) {
  const runtime = useAgentChatRuntime({ messages: [], isRunning: false, onNew: vi.fn(), onCancel: vi.fn(), ...options });
  onRuntime(runtime);
  return (
    <ChatRuntimeProvider runtime={runtime}>
      <ThreadSlotsProvider slots={slots}>
        <ChatThreadRoot />
      </ThreadSlotsProvider>
    </ChatRuntimeProvider>
  );
}

function renderComposer(options: Partial<AgentChatRuntimeOptions> = {}, slots: ThreadSlots = {}) {
  let runtime: AgentChatRuntime | undefined;
  const view = render(
    <MemoryRouter>
      <Host options={options} slots={slots} onRuntime={(made) => (runtime = made)} />
    </MemoryRouter>,
  );
  const composer = () => (runtime as AgentChatRuntime).composer;
  const input = () => screen.getByTestId(slots.composerInputTestId ?? 'chat-composer-input');
  return { ...view, composer, input };
}

/** Sets the composer's text and lets the editor read it in. */
async function type(composer: () => AgentChatRuntime['composer'], text: string): Promise<void> {
  await act(async () => {
    composer().setText(text);
    await Promise.resolve();
  });
}

function pressEnter(element: HTMLElement): void {
  fireEvent.keyDown(element, { key: 'Enter', code: 'Enter', keyCode: 13 });
}

describe('the length limit', () => {
  it.each([
    { length: 17_999, counter: false, warning: false },
    { length: 18_000, counter: true, warning: false },
    { length: 20_000, counter: true, warning: false },
    { length: 20_001, counter: true, warning: true },
  ])('$length characters: counter $counter, warning $warning', async ({ length, counter, warning }) => {
    const onNew = vi.fn();
    const view = renderComposer({ onNew });
    await type(view.composer, 'x'.repeat(length));
    const counterText = screen.queryByTestId('chat-composer-length');
    if (counter) expect(counterText).toHaveTextContent(`${length.toLocaleString('en')} / 20,000`);
    else expect(counterText).toBeNull();
    const send = screen.getByRole('button', { name: 'Send message' });
    if (warning) {
      expect(screen.getByRole('alert')).toHaveTextContent('This message is over 20,000 characters. Shorten it to send.');
      expect(view.input()).toHaveAttribute('aria-invalid', 'true');
      expect(send).toBeDisabled();
    } else {
      expect(screen.queryByRole('alert')).toBeNull();
      expect(send).toBeEnabled();
    }
    await act(async () => {
      pressEnter(view.input());
      await Promise.resolve();
    });
    expect(onNew).toHaveBeenCalledTimes(warning ? 0 : 1);
  });

  it('disables the queue button too while the text is too long', async () => {
    const view = renderComposer({ isRunning: true });
    await type(view.composer, 'x'.repeat(20_001));
    expect(screen.getByTestId('chat-composer-submit-queue')).toBeDisabled();
  });
});

describe('the send, queue and stop buttons', () => {
  it.each([
    { state: 'idle and empty', running: false, text: '', button: 'Send message', enabled: false },
    { state: 'idle with a text', running: false, text: 'Close March', button: 'Send message', enabled: true },
    { state: 'idle with only the plan directive', running: false, text: PLAN_ONLY, button: 'Send message', enabled: false },
    { state: 'running with a text', running: true, text: 'And April', button: 'Queue message', enabled: true },
    { state: 'running and empty', running: true, text: '', button: 'Stop response', enabled: true },
    { state: 'running, a stop pending', running: true, text: '', pending: true, button: 'Stop response', enabled: false },
  ])('$state: $button, enabled $enabled', async ({ running, text, pending = false, button, enabled }) => {
    const view = renderComposer({ isRunning: running }, { isCancellationPending: pending });
    await type(view.composer, text);
    const shown = screen.getByRole('button', { name: button });
    if (enabled) expect(shown).toBeEnabled();
    else expect(shown).toBeDisabled();
    if (pending) {
      expect(shown).toHaveAttribute('aria-busy', 'true');
      expect(shown).toHaveAttribute('title', 'Waiting for stop confirmation…');
    }
  });

  it('sends nothing on Enter when the text is only the plan directive', async () => {
    const onNew = vi.fn();
    const view = renderComposer({ onNew });
    await type(view.composer, PLAN_ONLY);
    await act(async () => {
      pressEnter(view.input());
      await Promise.resolve();
    });
    expect(onNew).not.toHaveBeenCalled();
    expect(view.composer().getState().text).toBe(PLAN_ONLY);
  });

  it('stops the turn from the stop button and queues from the queue button', async () => {
    const onCancel = vi.fn();
    const onNew = vi.fn();
    const view = renderComposer({ isRunning: true, onCancel, onNew });
    fireEvent.click(screen.getByRole('button', { name: 'Stop response' }));
    expect(onCancel).toHaveBeenCalledTimes(1);
    await type(view.composer, 'Then April');
    await act(async () => {
      fireEvent.click(screen.getByTestId('chat-composer-submit-queue'));
      await Promise.resolve();
    });
    expect(onNew).toHaveBeenCalledWith(expect.objectContaining({ text: 'Then April' }));
  });
});

describe('Escape in the window', () => {
  it.each([
    { name: 'a plain Escape while running', running: true, stops: true },
    { name: 'while idle', running: false, stops: false },
    { name: 'a repeated Escape', running: true, init: { repeat: true }, stops: false },
    { name: 'an Escape that ends an input method composition', running: true, init: { isComposing: true }, stops: false },
    { name: 'with Ctrl', running: true, init: { ctrlKey: true }, stops: false },
    { name: 'with Meta', running: true, init: { metaKey: true }, stops: false },
    { name: 'an Escape already handled', running: true, handled: true, stops: false },
    { name: 'while a stop is pending', running: true, pending: true, stops: false },
  ])('$name: stops $stops', ({ running, init = {}, handled = false, pending = false, stops }) => {
    const onCancel = vi.fn();
    renderComposer({ isRunning: running, onCancel }, { isCancellationPending: pending });
    const event = new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true, ...init });
    if (handled) event.preventDefault();
    act(() => {
      document.body.dispatchEvent(event);
    });
    expect(onCancel).toHaveBeenCalledTimes(stops ? 1 : 0);
  });

  it('stops once when Escape is pressed in the editor', () => {
    const onCancel = vi.fn();
    const view = renderComposer({ isRunning: true, onCancel });
    fireEvent.keyDown(view.input(), { key: 'Escape', code: 'Escape', keyCode: 27 });
    expect(onCancel).toHaveBeenCalledTimes(1);
  });
});

/** A paste event whose clipboard holds the text, or files. */
function paste(target: HTMLElement, content: { text?: string; files?: File[] }): void {
  const files = content.files ?? [];
  fireEvent.paste(target, {
    clipboardData: {
      files,
      items: files.map((file) => ({ kind: 'file', type: file.type, getAsFile: () => file })),
      types: files.length > 0 ? ['Files'] : ['text/plain'],
      getData: (type: string) => (type === 'text/plain' ? (content.text ?? '') : ''),
    },
  });
}

describe('a paste into the composer box', () => {
  it('attaches a long text as a text file and leaves the editor alone', async () => {
    const view = renderComposer({ enableAttachments: true }, { enableAttachments: true });
    await act(async () => {
      paste(view.input(), { text: 'y'.repeat(10_000) });
      await Promise.resolve();
    });
    const [attachment] = view.composer().getState().attachments;
    expect(attachment?.name).toMatch(/^pasted-text-\d{8}-\d{4}-\d{1,2}\.txt$/);
    expect(attachment?.file.size).toBe(10_000);
    expect(attachment?.file.type).toBe('text/plain;charset=utf-8');
    expect(view.composer().getState().text).toBe('');
    expect((await screen.findByRole('list', { name: '1 attached file' }, { timeout: 10_000 }))).toHaveTextContent(attachment?.name ?? '');
  });

  it('attaches pasted files', async () => {
    const view = renderComposer({ enableAttachments: true }, { enableAttachments: true });
    const ledger = new File(['a,b'], 'ledger.csv', { type: 'text/csv' });
    await act(async () => {
      paste(view.input(), { files: [ledger] });
      await Promise.resolve();
    });
    expect(view.composer().getState().attachments.map((attachment) => attachment.name)).toEqual(['ledger.csv']);
  });

  it('leaves a long text to the editor where attachments are off', async () => {
    const view = renderComposer();
    await act(async () => {
      paste(view.input(), { text: 'y'.repeat(10_000) });
      await Promise.resolve();
    });
    expect(view.composer().getState().attachments).toEqual([]);
  });
});
