import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { http } from 'msw';
import { setupServer } from 'msw/node';
import { MemoryRouter } from 'react-router';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { FakeWorkspaceServer, SESSION_COOKIE } from '../../testing/fakeWorkspaceServer';
import { mswSpeechHandler } from '../../testing/fakeWorkspaceServer/mswHandlers';
import { resetToastsForTesting, TEST_ORIGIN } from '../../testing/pageWorld';
import { stubResizeObserver } from '../../testing/stubResizeObserver';
import type { AgentChatRuntime } from '../runtime/agentChatRuntime';
import { ComposerTestHost } from '../thread/composerTestHost';
import { loadDictationConfig, resetDictationConfigForTests } from '../dictation/dictationApi';
import { getDictationMicrophoneId, setDictationHoldToRecord, setDictationMicrophoneId } from '../dictation/dictationSettings';

let fake = new FakeWorkspaceServer();
let token = '';
const network = setupServer(
  http.all(`${TEST_ORIGIN}${fake.apiBasePath}/*`, async ({ request }) => {
    const headers = new Headers(request.headers);
    headers.set('Cookie', `${SESSION_COOKIE}=${token}`);
    return (await fake.handle(new Request(request, { headers }))) ?? undefined;
  }),
);

/** The microphone and audio graph of the page: getUserMedia, device listing and a script processor the test feeds. */
const audio = {
  processors: [] as { onaudioprocess: ((event: { inputBuffer: { getChannelData: () => Float32Array } }) => void) | null }[],
  trackStops: 0,
  devices: [] as { deviceId: string; label: string; kind: string }[],
  getUserMedia: vi.fn<(constraints: MediaStreamConstraints) => Promise<MediaStream>>(),
};

class FakeAudioContext {
  readonly sampleRate = 48_000;
  readonly destination = {};
  createMediaStreamSource = () => FakeAudioContext.node();
  createGain = () => ({ ...FakeAudioContext.node(), gain: { value: 1 } });
  createScriptProcessor() {
    const processor = { ...FakeAudioContext.node(), onaudioprocess: null };
    audio.processors.push(processor);
    return processor;
  }
  close = () => Promise.resolve();
  static node() {
    return { connect: vi.fn(), disconnect: vi.fn() };
  }
}

function deliverAudio(seconds: number): void {
  const processor = audio.processors.at(-1);
  for (let block = 0; block < (seconds * 48_000) / 4_096; block += 1) {
    processor?.onaudioprocess?.({ inputBuffer: { getChannelData: () => new Float32Array(4_096).fill(0.2) } });
  }
}

let clock = 0;

beforeAll(() => network.listen({ onUnhandledRequest: 'error' }));
afterAll(() => network.close());
beforeEach(() => {
  stubResizeObserver();
  fake = new FakeWorkspaceServer();
  const user = fake.addUser({ id: 'user-1' });
  token = fake.startSession(user.id, null);
  fake.dictation.enabled = true;
  network.use(mswSpeechHandler(fake));
  resetDictationConfigForTests();
  resetToastsForTesting();
  localStorage.clear();
  setDictationHoldToRecord(false);
  setDictationMicrophoneId(null);
  sessionStorage.clear();
  audio.processors = [];
  audio.trackStops = 0;
  audio.devices = [];
  audio.getUserMedia.mockReset();
  audio.getUserMedia.mockImplementation(() => Promise.resolve({ getTracks: () => [{ stop: () => void (audio.trackStops += 1) }] } as unknown as MediaStream));
  Object.defineProperty(navigator, 'mediaDevices', {
    configurable: true,
    value: {
      getUserMedia: audio.getUserMedia,
      enumerateDevices: () => Promise.resolve(audio.devices),
      addEventListener: vi.fn(),
      removeEventListener: vi.fn(),
    },
  });
  vi.stubGlobal('AudioContext', FakeAudioContext);
  clock = 1_000;
  vi.spyOn(performance, 'now').mockImplementation(() => clock);
});
afterEach(() => {
  network.resetHandlers();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});


async function renderComposer() {
  let runtime: AgentChatRuntime | undefined;
  render(
    <MemoryRouter>
      <ComposerTestHost onRuntime={(made) => (runtime = made)} />
    </MemoryRouter>,
  );
  await act(async () => {
    await loadDictationConfig();
  });
  return { composer: () => (runtime as AgentChatRuntime).composer };
}

const dictateButton = () => screen.getByTestId('chat-dictation-dictate');

describe('offering dictation', () => {
  it.each([
    { name: 'a configuration that is off', prepare: () => void (fake.dictation.enabled = false) },
    { name: 'a failing configuration request', prepare: () => network.use(http.get(`${TEST_ORIGIN}/api/dictation/config`, () => new Response('oops', { status: 500 }))) },
  ])('shows no control and gives no adapter after $name', async ({ prepare }) => {
    prepare();
    await renderComposer();
    expect(screen.queryByTestId('chat-dictation-dictate')).toBeNull();
    expect(screen.queryByRole('button', { name: 'Microphone options' })).toBeNull();
  });
});

describe('dictating by click', () => {
  it('records, streams frames, stops and appends the cleaned text', async () => {
    fake.dictation.speechScript = { finals: ['hello', 'world', 'again'], languageCode: 'en-US', fault: null, neverClose: false };
    const { composer } = await renderComposer();
    act(() => composer().setText('Notes:'));
    expect(await screen.findByTestId('chat-dictation-dictate')).toHaveAccessibleName('Dictate message');
    fireEvent.click(dictateButton());
    const stop = await screen.findByRole('button', { name: 'Stop dictation' });
    expect(within(stop).getByTestId('chat-dictation-elapsed')).toHaveTextContent('0:00');
    expect(screen.getByTestId('chat-composer-input')).toHaveAttribute('contenteditable', 'false');
    await waitFor(() => expect(audio.processors).toHaveLength(1));
    const session = fake.dictation.lastSession()!;
    // Let the socket open, then one second of audio.
    await new Promise((resolve) => setTimeout(resolve, 50));
    deliverAudio(1);
    await waitFor(() => expect(session.framesReceived).toBeGreaterThanOrEqual(9));
    expect(session.frameSamples.slice(0, 9)).toEqual(Array(9).fill(1_600));
    fireEvent.click(stop);
    await waitFor(() => expect(composer().getState().text).toBe('Notes: Hello world again.'));
    expect(session.endOfAudioReceived).toBe(true);
    expect(session.invalidMessages).toBe(0);
    expect(session.completion).toMatchObject({ transcript: 'hello world again', languageCode: 'en-US' });
    expect(session.uiLocale).toBe(navigator.language);
    expect(audio.trackStops).toBe(1);
    await waitFor(() => expect(dictateButton()).toBeEnabled());
    expect(screen.getByTestId('chat-composer-input')).toHaveAttribute('contenteditable', 'true');
  });

  it('removes a stored microphone that is gone and records from the system default', async () => {
    setDictationMicrophoneId('unplugged');
    audio.getUserMedia.mockImplementationOnce(() => Promise.reject(new DOMException('gone', 'OverconstrainedError')));
    await renderComposer();
    fireEvent.click(await screen.findByTestId('chat-dictation-dictate'));
    await screen.findByRole('button', { name: 'Stop dictation' });
    expect(audio.getUserMedia.mock.calls.map(([constraints]) => (constraints.audio as MediaTrackConstraints).deviceId)).toEqual([{ exact: 'unplugged' }, undefined]);
    expect(getDictationMicrophoneId()).toBeNull();
  });
});

describe('holding to record', () => {
  async function hold(press: () => void, release: () => void, milliseconds: number) {
    press();
    await waitFor(() => expect(audio.processors).toHaveLength(1));
    await new Promise((resolve) => setTimeout(resolve, 50));
    deliverAudio(0.5);
    clock += milliseconds;
    release();
  }

  const gestures = {
    pointer: [() => fireEvent.pointerDown(dictateButton(), { button: 0 }), () => fireEvent.pointerUp(window)],
    Space: [() => fireEvent.keyDown(dictateButton(), { key: ' ' }), () => fireEvent.keyUp(dictateButton(), { key: ' ' })],
    Enter: [() => fireEvent.keyDown(dictateButton(), { key: 'Enter' }), () => fireEvent.keyUp(dictateButton(), { key: 'Enter' })],
  } as const;

  it.each(['pointer', 'Space', 'Enter'] as const)('a %s hold of 299 ms cancels: nothing inserted, the server session cancelled', async (gesture) => {
    setDictationHoldToRecord(true);
    const { composer } = await renderComposer();
    expect(dictateButton()).toHaveAccessibleName('Press and hold to dictate');
    const [press, release] = gestures[gesture];
    await hold(press, release, 299);
    await waitFor(() => expect(fake.dictation.lastSession()?.state).toBe('cancelled'));
    expect(fake.dictation.lastSession()?.cancelAudioMs).toBeGreaterThanOrEqual(0);
    expect(composer().getState().text).toBe('');
    expect(composer().getState().dictation).toBeNull();
  });

  it.each(['pointer', 'Space', 'Enter'] as const)('a %s hold of 300 ms stops and appends the transcript', async (gesture) => {
    setDictationHoldToRecord(true);
    const { composer } = await renderComposer();
    const [press, release] = gestures[gesture];
    await hold(press, release, 300);
    await waitFor(() => expect(composer().getState().text).toBe('Hello world.'));
    expect(fake.dictation.lastSession()?.state).toBe('completed');
  });
});

describe('the microphone menu', () => {
  async function openMenu() {
    await renderComposer();
    const trigger = await screen.findByRole('button', { name: 'Microphone options' });
    await waitFor(() => expect(trigger).toHaveAttribute('aria-haspopup', 'menu'));
    fireEvent.pointerDown(trigger, { button: 0, ctrlKey: false });
    return screen.findByRole('menu');
  }

  it('offers the system default and asks for permission while no input has a label', async () => {
    audio.devices = [
      { deviceId: 'a', label: '', kind: 'audioinput' },
      { deviceId: 'b', label: '', kind: 'audioinput' },
    ];
    const menu = await openMenu();
    await within(menu).findByText('Allow microphone access to see your devices');
    expect(within(menu).getAllByRole('menuitemcheckbox').map((item) => item.textContent)).toEqual(['System default', 'Hold to record']);
  });

  it('lists the real inputs, numbers unlabelled ones, and checks the default for an unplugged choice', async () => {
    setDictationMicrophoneId('unplugged');
    audio.devices = [
      { deviceId: 'default', label: 'Default - Desk mic', kind: 'audioinput' },
      { deviceId: 'communications', label: 'Communications - Headset', kind: 'audioinput' },
      { deviceId: 'desk', label: 'Desk mic', kind: 'audioinput' },
      { deviceId: 'cam', label: '', kind: 'videoinput' },
      { deviceId: 'usb', label: '', kind: 'audioinput' },
    ];
    const menu = await openMenu();
    await within(menu).findByText('Desk mic');
    const items = within(menu).getAllByRole('menuitemcheckbox');
    expect(items.map((item) => [item.textContent, item.getAttribute('aria-checked')])).toEqual([
      ['Default - Desk mic', 'true'],
      ['Desk mic', 'false'],
      ['Microphone 4', 'false'],
      ['Hold to record', 'false'],
    ]);
    fireEvent.click(items[1]!);
    expect(getDictationMicrophoneId()).toBe('desk');
  });

  it('switches hold to record and stays open', async () => {
    audio.devices = [{ deviceId: 'desk', label: 'Desk mic', kind: 'audioinput' }];
    const menu = await openMenu();
    fireEvent.click(await within(menu).findByRole('menuitemcheckbox', { name: 'Hold to record' }));
    expect(localStorage.getItem('qlc.dictation.holdToRecord')).toBe('true');
    expect(screen.getByRole('menu')).toBeInTheDocument();
    await waitFor(() => expect(dictateButton()).toHaveAccessibleName('Press and hold to dictate'));
  });
});
