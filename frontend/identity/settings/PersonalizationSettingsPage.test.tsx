// The Personalization page against the fake server: instructions saved trimmed, a change made
// elsewhere told and kept apart from the draft, learning saved with the stored instructions, a
// memory added once however often its answer is lost, one write at a time, and the default effort.
import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { peekCachedResource } from '../../platform/cache';
import { apiError } from '../../testing/fakeWorkspaceServer';
import { renderPageAt, setUpPageWorld, signIn, type SignInOptions } from '../../testing/pageWorld';
import { SessionGate } from '../gates/SessionGate';
import { PersonalizationSettingsPage } from './PersonalizationSettingsPage';
import { personalizationSettingsKey } from './usePersonalizationSettings';

const world = setUpPageWorld();
const SETTINGS_PATH = '/agent-context/personal-memories/settings';
const MEMORIES_PATH = '/agent-context/personal-memories';

async function openPersonalizationPage(user: SignInOptions['user'] = {}, settings: { instructions?: string; automaticMemory?: boolean } = {}) {
  const signedIn = signIn(world, { user: { locale: 'en', ...user }, organizations: [{ name: 'Acme' }], active: 0 });
  Object.assign(world.server.personalMemories.settingsOf(signedIn.user.id), settings);
  renderPageAt(
    <SessionGate>
      <PersonalizationSettingsPage />
    </SessionGate>,
    '/settings/personalization',
  );
  await screen.findByRole('heading', { level: 1, name: 'Personalization' });
  await waitFor(() => expect(instructionsField()).toBeEnabled());
  return signedIn;
}

const instructionsField = () => screen.getByRole('textbox', { name: 'Your instructions' });
const saveInstructions = () => screen.getByRole('button', { name: 'Save instructions' });
const learnSwitch = () => screen.getByRole('switch', { name: 'Learn communication preferences automatically' });
const memoryField = () => screen.getByRole('textbox', { name: 'Add a memory' });
const saveMemory = () => screen.getByRole('button', { name: 'Save memory' });
const bodiesOf = (method: string, path: string) =>
  world.server.requestsTo(path).filter((request) => request.method === method).map((request) => JSON.parse(request.body) as Record<string, unknown>);

function type(field: HTMLElement, text: string) {
  fireEvent.change(field, { target: { value: text } });
}

describe('personal instructions', () => {
  it('load into the field, and are saved trimmed with the loaded version and learning', async () => {
    const { user } = await openPersonalizationPage({}, { instructions: 'Answer briefly.', automaticMemory: true });
    expect(instructionsField()).toHaveValue('Answer briefly.');
    expect(instructionsField()).toHaveAttribute('maxLength', '4000');
    expect(world.server.requestsTo(SETTINGS_PATH)[0]?.url).toMatch(/\?refresh=0$/);

    type(instructionsField(), '  Answer in Spanish, with tables.  ');
    fireEvent.click(saveInstructions());
    expect(await screen.findByText('Preferences saved. They apply to future chats.')).toBeInTheDocument();
    expect(bodiesOf('PATCH', SETTINGS_PATH)).toEqual([{ instructions: 'Answer in Spanish, with tables.', automaticMemory: true, expectedVersion: 1 }]);
    expect(world.server.personalMemories.settingsOf(user.id)).toMatchObject({ instructions: 'Answer in Spanish, with tables.', version: 2 });
    // The draft stays as typed.
    expect(instructionsField()).toHaveValue('  Answer in Spanish, with tables.  ');
  });

  it('changed elsewhere: the conflict is told and the draft kept, and "Reload settings" replaces it', async () => {
    const { user } = await openPersonalizationPage({}, { instructions: 'Old' });
    Object.assign(world.server.personalMemories.settingsOf(user.id), { instructions: 'Written in another tab', version: 7 });
    type(instructionsField(), 'My draft');
    fireEvent.click(saveInstructions());
    expect(await screen.findByRole('alert')).toHaveTextContent('Settings changed elsewhere. Copy your draft, then reload and try again.');
    expect(instructionsField()).toHaveValue('My draft');

    fireEvent.click(screen.getByRole('button', { name: 'Reload settings' }));
    await waitFor(() => expect(instructionsField()).toHaveValue('Written in another tab'));
    expect(screen.queryByRole('alert')).toBeNull();
    expect(world.server.requestsTo(SETTINGS_PATH).filter((request) => request.method === 'GET').map((request) => new URL(request.url).search)).toEqual([
      '?refresh=0',
      '?refresh=1',
    ]);
  });

  it('reloaded twice, counts the reloads in the reads and keeps the settings in one cache entry of the user', async () => {
    const { user } = await openPersonalizationPage({}, { instructions: 'Old' });
    const stored = world.server.personalMemories.settingsOf(user.id);
    for (const [instructions, version] of [['Second', 7], ['Third', 8]] as const) {
      Object.assign(stored, { instructions, version });
      type(instructionsField(), 'My draft');
      fireEvent.click(saveInstructions());
      expect(await screen.findByRole('alert', {}, { timeout: 30_000 })).toHaveTextContent('Settings changed elsewhere.');
      fireEvent.click(screen.getByRole('button', { name: 'Reload settings' }));
      await waitFor(() => expect(instructionsField()).toHaveValue(instructions), { timeout: 30_000 });
    }
    expect(world.server.requestsTo(SETTINGS_PATH).filter((request) => request.method === 'GET').map((request) => new URL(request.url).search)).toEqual([
      '?refresh=0',
      '?refresh=1',
      '?refresh=2',
    ]);
    expect(peekCachedResource(personalizationSettingsKey(user.id))).toEqual({ instructions: 'Third', automaticMemory: false, version: 8 });
  });

  it('keeps the draft when a reload fails, shows the load failure, and loads on the next reload', async () => {
    const { user } = await openPersonalizationPage({}, { instructions: 'Old' });
    Object.assign(world.server.personalMemories.settingsOf(user.id), { instructions: 'Written in another tab', version: 7 });
    type(instructionsField(), 'My draft');
    fireEvent.click(saveInstructions());
    expect(await screen.findByRole('alert', {}, { timeout: 30_000 })).toHaveTextContent('Settings changed elsewhere.');

    world.server.refuseNext('GET', SETTINGS_PATH, () => apiError(500, 'INTERNAL', 'Broken'));
    fireEvent.click(screen.getByRole('button', { name: 'Reload settings' }));
    await waitFor(() => expect(screen.getByRole('alert')).toHaveTextContent('Could not load personalization. Retry to load your settings.'), { timeout: 30_000 });
    expect(instructionsField()).toHaveValue('My draft');

    fireEvent.click(screen.getByRole('button', { name: 'Reload settings' }));
    await waitFor(() => expect(instructionsField()).toHaveValue('Written in another tab'), { timeout: 30_000 });
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it.each([
    { name: 'a refusal', answer: () => apiError(500, 'INTERNAL', 'Broken'), text: 'Could not save. Your changes have been kept; please try again.' },
    { name: 'no answer', answer: () => Response.error(), text: 'Could not save.' },
  ])('keeps the draft after $name', async ({ answer, text }) => {
    await openPersonalizationPage();
    world.server.refuseNext('PATCH', SETTINGS_PATH, answer);
    type(instructionsField(), 'Keep me');
    fireEvent.click(saveInstructions());
    expect(await screen.findByRole('alert')).toHaveTextContent(text);
    expect(instructionsField()).toHaveValue('Keep me');
  });

  it('shows the load failure with "Reload settings", which loads again', async () => {
    signIn(world, { user: { locale: 'en' }, organizations: [{ name: 'Acme' }], active: 0 });
    world.server.refuseNext('GET', SETTINGS_PATH, () => apiError(500, 'INTERNAL', 'Broken'));
    renderPageAt(
      <SessionGate>
        <PersonalizationSettingsPage />
      </SessionGate>,
      '/settings/personalization',
    );
    expect(await screen.findByRole('alert')).toHaveTextContent('Could not load personalization. Retry to load your settings.');
    expect(instructionsField()).toBeDisabled();
    expect(saveInstructions()).toHaveAttribute('title', 'Wait for settings to load');
    fireEvent.click(screen.getByRole('button', { name: 'Reload settings' }));
    await waitFor(() => expect(instructionsField()).toBeEnabled());
    expect(screen.queryByRole('alert')).toBeNull();
  });
});

describe('learning from chats', () => {
  it('is saved with the stored instructions while the field holds another draft', async () => {
    const { user } = await openPersonalizationPage({}, { instructions: 'Stored text' });
    expect(learnSwitch()).not.toBeChecked();
    type(instructionsField(), 'Unsaved draft');
    fireEvent.click(learnSwitch());
    await waitFor(() => expect(learnSwitch()).toBeChecked());
    expect(bodiesOf('PATCH', SETTINGS_PATH)).toEqual([{ instructions: 'Stored text', automaticMemory: true, expectedVersion: 1 }]);
    expect(world.server.personalMemories.settingsOf(user.id)).toMatchObject({ instructions: 'Stored text', automaticMemory: true });
    expect(instructionsField()).toHaveValue('Unsaved draft');
  });
});

describe('personal memory', () => {
  it('cannot be added blank; a saved one clears the field and appears in the list', async () => {
    const { user } = await openPersonalizationPage();
    expect(await screen.findByText('You have no saved personal memories.')).toBeInTheDocument();
    type(memoryField(), '   ');
    expect(saveMemory()).toBeDisabled();
    expect(saveMemory()).toHaveAttribute('title', 'Write a memory first');

    type(memoryField(), '  I close the books on the 3rd working day.  ');
    fireEvent.click(saveMemory());
    expect(await screen.findByText('Memory saved.')).toBeInTheDocument();
    expect(memoryField()).toHaveValue('');
    const row = await screen.findByTestId('memory-row');
    expect(row).toHaveTextContent('I close the books on the 3rd working day.');
    expect(row).toHaveTextContent('Written by you');
    const [body] = bodiesOf('POST', MEMORIES_PATH);
    expect(body).toMatchObject({ kind: 'decision', content: 'I close the books on the 3rd working day.', explicitRequest: true });
    expect(body?.key).toMatch(/^manual-[0-9a-f-]{36}$/);
    expect(world.server.personalMemories.memoriesOf(user.id)).toHaveLength(1);
  });

  it('sent again after a lost answer carries the same key and makes one memory; the next one has a new key', async () => {
    const { user } = await openPersonalizationPage();
    world.server.refuseNext('POST', MEMORIES_PATH, () => Response.error());
    type(memoryField(), 'Prefer EUR amounts');
    fireEvent.click(saveMemory());
    expect(await screen.findByRole('alert')).toHaveTextContent('Could not save.');
    expect(memoryField()).toHaveValue('Prefer EUR amounts');
    // The server had stored the entry before its answer was lost.
    const firstKey = bodiesOf('POST', MEMORIES_PATH)[0]?.key as string;
    world.server.personalMemories.addMemory(user.id, { content: 'Prefer EUR amounts', key: firstKey });

    fireEvent.click(saveMemory());
    expect(await screen.findByText('Memory saved.')).toBeInTheDocument();
    expect(world.server.personalMemories.memoriesOf(user.id)).toHaveLength(1);

    type(memoryField(), 'Another one');
    fireEvent.click(saveMemory());
    await waitFor(() => expect(world.server.personalMemories.memoriesOf(user.id)).toHaveLength(2));
    expect(bodiesOf('POST', MEMORIES_PATH).map((body) => body.key)).toEqual([firstKey, firstKey, expect.not.stringMatching(firstKey)]);
  });

  it('is not sent while another write runs', async () => {
    await openPersonalizationPage();
    const held = world.server.holdNext('PATCH', SETTINGS_PATH);
    type(memoryField(), 'Later');
    fireEvent.click(saveInstructions());
    await held.arrived;
    expect(screen.getByText('Saving…').tagName).toBe('OUTPUT');
    expect(saveMemory()).toBeDisabled();
    fireEvent.submit(memoryField().closest('form') as HTMLFormElement);
    fireEvent.click(learnSwitch());
    held.release();
    expect(await screen.findByText('Preferences saved. They apply to future chats.')).toBeInTheDocument();
    expect(bodiesOf('POST', MEMORIES_PATH)).toEqual([]);
    expect(bodiesOf('PATCH', SETTINGS_PATH)).toHaveLength(1);
  });
});

describe('the default reasoning effort', () => {
  const effortSelect = () => screen.getByRole('combobox', { name: 'Default reasoning effort' });
  const savedEfforts = () => world.server.requestsTo('/auth/update-user').map((request) => (JSON.parse(request.body) as { defaultEffort?: unknown }).defaultEffort);

  it('shows "Medium" for an unknown stored level, offers the five levels and saves a choice', async () => {
    const { user } = await openPersonalizationPage({ defaultEffort: 'turbo' });
    const card = screen.getByRole('region', { name: 'Reasoning effort' });
    expect(effortSelect()).toHaveTextContent('Medium');
    expect(within(card).getByText('Balanced speed and reasoning')).toBeInTheDocument();
    fireEvent.click(effortSelect());
    expect(screen.getAllByRole('option').map((option) => option.textContent)).toEqual(['Low', 'Medium', 'High', 'Extra high', 'Max']);
    fireEvent.click(screen.getByRole('option', { name: 'Extra high' }));
    await waitFor(() => expect(effortSelect()).toHaveTextContent('Extra high'));
    expect(within(card).getByText('More reasoning for difficult multi-step work')).toBeInTheDocument();
    expect(savedEfforts()).toEqual(['xhigh']);
    expect(user.defaultEffort).toBe('xhigh');
  });

  it('keeps the level in effect when the save fails, and says so', async () => {
    await openPersonalizationPage({ defaultEffort: 'high' });
    world.server.refuseNext('POST', '/auth/update-user', () => apiError(500, 'INTERNAL', 'Broken'));
    fireEvent.click(effortSelect());
    fireEvent.click(screen.getByRole('option', { name: 'Low' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('The default could not be saved. Your previous choice is still in effect.');
    await waitFor(() => expect(effortSelect()).toBeEnabled());
    expect(effortSelect()).toHaveTextContent('High');
  });

  it('sends nothing for the level already shown', async () => {
    await openPersonalizationPage({ defaultEffort: 'max' });
    fireEvent.click(effortSelect());
    fireEvent.click(screen.getByRole('option', { name: 'Max' }));
    await act(() => new Promise((resolve) => setTimeout(resolve, 100)));
    expect(savedEfforts()).toEqual([]);
  });
});
