import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { MemoryRouter, Route, Routes } from 'react-router';
import { beforeEach, describe, expect, it } from 'vitest';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import { stubResizeObserver } from '../../testing/stubResizeObserver';
import type { AgentChatRuntime } from '../runtime/agentChatRuntime';
import { ComposerTestHost } from '../thread/composerTestHost';
import type { ThreadSlots } from '../runtime/threadSlots';
import { readComposerDraft } from './composerDrafts';

// The page-wide catalogue stores keep what they read across these tests; every test seeds the same catalogues.
const world = setUpPageWorld();

beforeEach(() => {
  stubResizeObserver();
  sessionStorage.clear();
  signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
  const catalogs = world.server.composerCatalogs;
  catalogs.userPrompts = [
    { id: 'u1', name: 'status-note', description: 'Dated note', body: 'Status on {{date}} for {{project}}.' },
    { id: 'u2', name: 'invoice-chase', description: null, body: 'Chase {{customer-name|Who is it for?}} today.' },
  ];
  catalogs.orgPrompts = [{ id: 'o1', name: 'old-format', description: null, body: 'Old', ownerName: 'Ana', enabled: false }];
});


function renderComposer(slots: ThreadSlots = {}) {
  let runtime: AgentChatRuntime | undefined;
  render(
    <MemoryRouter initialEntries={['/chat/c1']}>
      <Routes>
        <Route
          path="/chat/c1"
          element={<ComposerTestHost slots={{ slashCommands: 'project', promptContext: { automations: [] }, uploadScope: { chatId: 'c1' }, ...slots }} onRuntime={(made) => (runtime = made)} />}
        />
        <Route path="/settings/skills" element={<p>Skills settings</p>} />
      </Routes>
    </MemoryRouter>,
  );
  const composer = () => (runtime as AgentChatRuntime).composer;
  const input = () => screen.getByTestId('chat-composer-input');
  const type = async (text: string) => {
    await act(async () => {
      composer().setText(text);
      await Promise.resolve();
    });
  };
  const menu = () => screen.findByRole('dialog', { name: 'Chat actions' });
  const enter = () => fireEvent.keyDown(input(), { key: 'Enter', code: 'Enter', keyCode: 13 });
  return { composer, input, type, menu, enter };
}

const optionTexts = (menu: HTMLElement) => within(menu).queryAllByRole('option').map((option) => option.textContent);

describe('the "/" menu', () => {
  it('ranks "plan" first for "/pl" and leaves the Plan chip on Enter', async () => {
    const view = renderComposer();
    await view.type('/pl');
    const menu = await view.menu();
    expect(optionTexts(menu)[0]).toContain('/plan');
    view.enter();
    await waitFor(() => expect(view.composer().getState().text).toBe(':command[Plan]{name=plan} '));
    expect(screen.queryByRole('dialog', { name: 'Chat actions' })).toBeNull();
  });

  it('keeps one skill in the message: a second skill removes the first chip', async () => {
    const view = renderComposer();
    await view.type('/month');
    await waitFor(async () => expect(optionTexts(await view.menu())).toEqual([expect.stringContaining('/month-close')]));
    view.enter();
    await waitFor(() => expect(view.composer().getState().text).toBe(':skill[month-close]{name=user:month-close} '));
    await view.type(':skill[month-close]{name=user:month-close} /skill-cr');
    await waitFor(async () => expect(optionTexts(await view.menu())[0]).toContain('/skill-creator'));
    view.enter();
    await waitFor(() => expect(view.composer().getState().text).toBe(':skill[skill-creator]{name=system:skill-creator} '));
  });

  it('inserts a prompt of system values at once and leaves out a shared prompt switched off', async () => {
    const view = renderComposer({ promptContext: { automations: [] } });
    await view.type('/status');
    const menu = await view.menu();
    await waitFor(() => expect(optionTexts(menu)).toEqual([expect.stringContaining('/status-note')]));
    view.enter();
    await waitFor(() => expect(view.composer().getState().text).toMatch(/^Status on \d{2}\/\d{2}\/\d{4} for \. ?$/));

    await view.type('/old');
    expect(optionTexts(await view.menu())).toEqual([]);
    expect(within(await view.menu()).getByText('No commands or skills match.')).toBeDefined();
  });

  it('asks a prompt variable, keeps "Insert" disabled while it is blank, and Escape removes the chip', async () => {
    const view = renderComposer();
    await view.type('/invoice');
    await waitFor(async () => expect(optionTexts(await view.menu())).toHaveLength(1));
    view.enter();
    const form = await screen.findByTestId('prompt-variables-form');
    const field = within(form).getByLabelText('customer name');
    expect(field.getAttribute('placeholder')).toBe('Who is it for?');
    expect(within(form).getByRole('button', { name: 'Insert' })).toHaveProperty('disabled', true);
    expect(view.composer().getState().text).toBe(':prompt[invoice-chase] ');
    fireEvent.keyDown(field, { key: 'Escape' });
    await waitFor(() => expect(screen.queryByTestId('prompt-variables-form')).toBeNull());
    expect(view.composer().getState().text).toBe('');

    await view.type('/invoice');
    await waitFor(async () => expect(optionTexts(await view.menu())).toHaveLength(1));
    view.enter();
    const again = within(await screen.findByTestId('prompt-variables-form')).getByLabelText('customer name');
    fireEvent.change(again, { target: { value: ' Acme ' } });
    fireEvent.keyDown(again, { key: 'Enter' });
    await waitFor(() => expect(view.composer().getState().text).toBe('Chase Acme today.'));
  });

  it('"/skills" on an empty composer locks its draft and opens the skills settings', async () => {
    const view = renderComposer();
    await view.type('/skills');
    await waitFor(async () => expect(optionTexts(await view.menu())[0]).toContain('/skills'));
    view.enter();
    await screen.findByText('Skills settings');
    expect(view.composer().getState().text).toBe('');
    expect(readComposerDraft('c1')).toBeNull();
  });
});
