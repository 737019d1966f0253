import { describe, expect, it, vi } from 'vitest';
import type { AgentModelCatalog, AgentModelCatalogState } from '../composer/useAgentModels';
import type { RequestFunction } from '../runs/followAgentRun';
import { conversationMode } from './conversationMode';
import {
  CONVERSATION_UNAVAILABLE_TEXT,
  MODEL_CHANGE_RUNNING_TEXT,
  QUEUED_AUTONOMY_NOT_RESTORED_TEXT,
  createConversationSettings,
  shownModelId,
  type ConversationSettings,
  type SettingsView,
} from './conversationSettings';

/** A stand-in for the page's fetch whose answers the test gives by hand, in any order. */
function heldRequests() {
  const held: { url: string; method: string; body: unknown; answer: (status: number, body?: unknown) => void }[] = [];
  const request = vi.fn<RequestFunction>(
    (url, init) =>
      new Promise<Response>((resolve) => {
        held.push({
          url,
          method: init.method ?? 'GET',
          body: typeof init.body === 'string' ? JSON.parse(init.body) : undefined,
          answer: (status, body) => resolve(new Response(body === undefined ? null : JSON.stringify(body), { status })),
        });
      }),
  );
  return { request, held };
}

/** A request to this address under the API's base. */
const at = (path: string): unknown => expect.stringMatching(new RegExp(`/api/${path}$`));

/** Lets the answers given travel through the request kit. */
const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

type Kind = 'standalone' | 'project';

function settingsOf(kind: Kind, view: Partial<SettingsView> = {}) {
  const { request, held } = heldRequests();
  const updateAutonomy = vi.fn();
  const onStored = vi.fn<SettingsView['onStored']>();
  const settings = createConversationSettings({ mode: conversationMode(kind), initialModel: 'model-start', updateAutonomy, request });
  const show = (next: Partial<SettingsView> = {}) =>
    settings.setView({ chatId: 'c1', projectId: kind === 'project' ? 'p1' : null, busy: false, onStored, ...view, ...next });
  show();
  return { settings, held, request, updateAutonomy, onStored, show };
}

/** The changes whose failure the view shows. */
const shownFailures: { setting: string; change: (settings: ConversationSettings) => Promise<void> }[] = [
  { setting: 'model', change: (settings) => settings.changeModel('model-fast') },
  { setting: 'effort', change: (settings) => settings.changeEffort('high') },
];

describe('the settings of a chat: a change the server takes', () => {
  it.each([
    { kind: 'standalone' as const, base: 'chats/c1/' },
    { kind: 'project' as const, base: 'projects/p1/chats/c1/' },
  ])('goes to the $kind chat’s address and is taken', async ({ kind, base }) => {
    const { settings, held, updateAutonomy, onStored } = settingsOf(kind);

    const model = settings.changeModel('model-fast');
    expect(settings.getState().modelChanging).toBe(true);
    expect(held[0]).toMatchObject({ url: at(`${base}model`), method: 'PATCH', body: { modelId: 'model-fast' } });
    held[0]?.answer(200, {});
    await model;
    // A standalone chat's model is its own choice; a project chat's comes back with its thread list.
    expect(settings.getState()).toMatchObject({ modelChanging: false, chosenModel: kind === 'standalone' ? 'model-fast' : 'model-start' });
    expect(onStored).toHaveBeenLastCalledWith('c1', { model: 'model-fast' });

    const effort = settings.changeEffort('high');
    expect(settings.getState().effort).toEqual({ chatId: 'c1', value: 'high' });
    expect(held[1]).toMatchObject({ url: at(`${base}effort`), method: 'PATCH', body: { effort: 'high' } });
    held[1]?.answer(204);
    await effort;
    expect(onStored).toHaveBeenLastCalledWith('c1', { effort: 'high' });

    // The permission level lives under the chat's own address in both views.
    const autonomy = settings.changeAutonomy('bounded', 12);
    expect(held[2]).toMatchObject({ url: at('chats/c1/autonomy'), method: 'PUT', body: { level: 'bounded', budget: 12 } });
    held[2]?.answer(200, { level: 'bounded', budget: 12, used: 3 });
    await autonomy;
    expect(updateAutonomy).toHaveBeenCalledWith({ level: 'bounded', budget: 12, used: 3 });
    expect(settings.getState().error).toBeNull();
  });

  it('only chooses before the project thread exists, and the created thread gets the chosen effort', async () => {
    const { settings, held, updateAutonomy, show } = settingsOf('project', { chatId: null });
    await settings.changeModel('model-fast');
    await settings.changeEffort('low');
    await settings.changeAutonomy('full_access', 20);
    expect(held).toEqual([]);
    expect(settings.getState()).toMatchObject({ chosenModel: 'model-fast', effort: { chatId: null, value: 'low' } });
    expect(updateAutonomy).toHaveBeenCalledWith({ level: 'full_access', budget: 20 });
    await expect(settings.restoreAutonomy('bounded', 1)).rejects.toThrow(CONVERSATION_UNAVAILABLE_TEXT);

    settings.carryEffort('t1', 'low');
    show({ chatId: 't1' });
    expect(settings.getState().effort).toEqual({ chatId: 't1', value: 'low' });
    expect(held[0]).toMatchObject({ url: at('projects/p1/chats/t1/effort'), body: { effort: 'low' } });
    // Its failure shows nowhere: the level stays chosen.
    held[0]?.answer(500);
    await settle();
    expect(settings.getState()).toMatchObject({ effort: { chatId: 't1', value: 'low' }, error: null });
  });
});

describe('the settings of a chat: a change that fails', () => {
  it.each([
    { kind: 'standalone' as const, text: 'The model for this chat could not be changed.' },
    { kind: 'project' as const, text: 'The model for this chat could not be changed' },
  ])('a refused model change rejects, keeps the model and says so in the $kind chat', async ({ kind, text }) => {
    const { settings, held, onStored } = settingsOf(kind);
    const change = settings.changeModel('model-fast');
    held[0]?.answer(500);
    await expect(change).rejects.toThrow('chat model update failed: 500');
    expect(settings.getState()).toMatchObject({ chosenModel: 'model-start', modelChanging: false, error: { chatId: 'c1', message: text } });
    expect(onStored).not.toHaveBeenCalled();
  });

  it('counts a thread list that cannot be reloaded after the model was stored as the change’s failure', async () => {
    const { settings, held, onStored } = settingsOf('project');
    onStored.mockRejectedValueOnce(new Error('threads unavailable'));
    const change = settings.changeModel('model-fast');
    held[0]?.answer(200, {});
    await expect(change).rejects.toThrow('threads unavailable');
    expect(settings.getState().error?.message).toBe('The model for this chat could not be changed');
  });

  it.each([
    { kind: 'standalone' as const, text: 'The reasoning effort for this chat could not be saved.' },
    { kind: 'project' as const, text: 'The reasoning effort for this chat could not be saved' },
  ])('a refused effort keeps the chosen level and says so in the $kind chat, until the next change', async ({ kind, text }) => {
    const { settings, held } = settingsOf(kind);
    const change = settings.changeEffort('high');
    held[0]?.answer(500);
    await change;
    expect(settings.getState()).toMatchObject({ effort: { chatId: 'c1', value: 'high' }, error: { chatId: 'c1', message: text } });
    void settings.changeEffort('low');
    expect(settings.getState().error).toBeNull();
  });

  it('a refused permission level changes nothing; restoring a queued one says so', async () => {
    const { settings, held, updateAutonomy } = settingsOf('standalone');
    const change = settings.changeAutonomy('bounded', 12);
    held[0]?.answer(500);
    await change;
    const restore = settings.restoreAutonomy('bounded', 12);
    held[1]?.answer(500);
    await expect(restore).rejects.toThrow(QUEUED_AUTONOMY_NOT_RESTORED_TEXT);
    expect(updateAutonomy).not.toHaveBeenCalled();
    expect(settings.getState().error).toBeNull();
  });
});

describe('the settings of a chat: an answer that comes after the view left the chat', () => {
  const leaves = [
    { name: 'switched to another chat', leave: (target: ReturnType<typeof settingsOf>) => target.show({ chatId: 'c2' }) },
    { name: 'went', leave: (target: ReturnType<typeof settingsOf>) => target.settings.detach() },
  ];

  it.each(leaves.flatMap(({ name, leave }) => shownFailures.map((change) => ({ ...change, name, leave }))))(
    'a $setting refused after the view $name shows no error',
    async ({ change, leave }) => {
      const target = settingsOf('project');
      const changed = change(target.settings).catch(() => undefined);
      leave(target);
      target.held[0]?.answer(500);
      await changed;
      expect(target.settings.getState()).toMatchObject({ error: null, modelChanging: false });
    },
  );

  it.each(leaves)('a standalone model or permission level taken after the view $name is not applied', async ({ leave }) => {
    const target = settingsOf('standalone');
    const model = target.settings.changeModel('model-fast');
    const autonomy = target.settings.changeAutonomy('bounded', 12);
    leave(target);
    target.held[0]?.answer(200, {});
    target.held[1]?.answer(200, { level: 'bounded', budget: 12 });
    await Promise.all([model, autonomy]);
    expect(target.settings.getState().chosenModel).toBe('model-start');
    expect(target.updateAutonomy).not.toHaveBeenCalled();
    // The server took the model all the same: the chat list learns it.
    expect(target.onStored).toHaveBeenCalledWith('c1', { model: 'model-fast' });
  });
});

describe('the settings of a chat: overlapping changes', () => {
  it.each([
    { kind: 'standalone' as const, busy: false, second: 'refused' },
    { kind: 'project' as const, busy: false, second: 'ignored' },
  ])('a second model change while one runs is $second in the $kind chat', async ({ kind, busy, second }) => {
    const { settings, held, request } = settingsOf(kind, { busy });
    const first = settings.changeModel('model-fast');
    const next = settings.changeModel('model-standard');
    if (second === 'refused') await expect(next).rejects.toThrow(MODEL_CHANGE_RUNNING_TEXT);
    else await expect(next).resolves.toBeUndefined();
    expect(request).toHaveBeenCalledTimes(1);
    held[0]?.answer(200, {});
    await first;
    expect(settings.getState().modelChanging).toBe(false);
  });

  it('a project chat changes no model while a turn is being sent', async () => {
    const { settings, request } = settingsOf('project', { busy: true });
    await settings.changeModel('model-fast');
    expect(request).not.toHaveBeenCalled();
    expect(settings.getState().modelChanging).toBe(false);
  });

  it.each([
    { name: 'the earlier fails after the later was stored', earlier: 500, later: 204, error: null, stored: ['low'] },
    { name: 'the earlier is stored after the later failed', earlier: 204, later: 500, error: 'The reasoning effort for this chat could not be saved.', stored: [] },
  ])('of the effort: the later wins when $name', async ({ earlier, later, error, stored }) => {
    const { settings, held, onStored } = settingsOf('standalone');
    const first = settings.changeEffort('high');
    const second = settings.changeEffort('low');
    held[1]?.answer(later);
    await second;
    held[0]?.answer(earlier);
    await first;
    expect(settings.getState()).toMatchObject({ effort: { chatId: 'c1', value: 'low' }, error: error && { chatId: 'c1', message: error } });
    expect(onStored.mock.calls.map(([, setting]) => ('effort' in setting ? setting.effort : null))).toEqual(stored);
  });

  it('of the permission level: an earlier answer coming last does not undo the later', async () => {
    const { settings, held, updateAutonomy } = settingsOf('project');
    const first = settings.changeAutonomy('bounded', 12);
    const second = settings.changeAutonomy('full_access', 20);
    held[1]?.answer(200, { level: 'full_access', budget: 20 });
    held[0]?.answer(200, { level: 'bounded', budget: 12 });
    await Promise.all([first, second]);
    expect(updateAutonomy.mock.calls).toEqual([[{ level: 'full_access', budget: 20 }]]);
  });
});

describe('the model a view sends with', () => {
  const catalog: AgentModelCatalog = {
    defaultModelId: 'model-standard',
    models: [
      { id: 'model-standard', label: 'Standard', provider: 'anthropic' },
      { id: 'model-fast', label: 'Fast', provider: 'openai' },
    ],
  };

  it.each<{ name: string; standalone: boolean; chatId: string | null; storedModel: string | null; chosenModel: string | null; catalog: AgentModelCatalogState; model: string }>([
    { name: 'a standalone chat: its choice', standalone: true, chatId: 'c1', storedModel: 'model-fast', chosenModel: 'model-gone', catalog, model: 'model-gone' },
    { name: 'a standalone chat without a choice: the default', standalone: true, chatId: 'c1', storedModel: null, chosenModel: null, catalog, model: 'model-standard' },
    { name: 'a project thread: its stored model', standalone: false, chatId: 'c1', storedModel: 'model-fast', chosenModel: 'model-standard', catalog, model: 'model-fast' },
    { name: 'no thread yet: a choice the catalog holds', standalone: false, chatId: null, storedModel: null, chosenModel: 'model-fast', catalog, model: 'model-fast' },
    { name: 'no thread yet: a choice the catalog does not hold gives way to its default', standalone: false, chatId: null, storedModel: null, chosenModel: 'model-gone', catalog, model: 'model-standard' },
    { name: 'no thread yet, the catalog loading: the choice', standalone: false, chatId: null, storedModel: null, chosenModel: 'model-gone', catalog: null, model: 'model-gone' },
    { name: 'no thread yet, the catalog failed: the choice', standalone: false, chatId: null, storedModel: null, chosenModel: 'model-gone', catalog: 'error', model: 'model-gone' },
    { name: 'nothing known', standalone: false, chatId: 'c1', storedModel: null, chosenModel: null, catalog: null, model: '' },
  ])('$name', ({ model, ...input }) => {
    expect(shownModelId({ ...input, chatsOwn: input.standalone })).toBe(model);
  });
});
