// The Models page against the fake server: what an admin may change (the default locked on, only
// enabled configurable models offered as default), a change sent and loaded again, a refused one
// undone with the server's message, and what a member sees.
import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { MODEL_SETTINGS_CHANGED_EVENT, ORGANIZATION_CHANGED_EVENT, dispatchWindowEvent, onWindowEvent } from '../../platform/events';
import { apiError } from '../../testing/fakeWorkspaceServer';
import { renderPageAt, setUpPageWorld, signIn } from '../../testing/pageWorld';
import { SessionGate } from '../gates/SessionGate';
import { ModelSettingsPage } from './ModelSettingsPage';

const world = setUpPageWorld();
const PATH = '/organizations/model-settings';

async function openModelsPage(role: string) {
  const signedIn = signIn(world, { user: { locale: 'en' }, organizations: [{ name: 'Acme', role }], active: 0 });
  renderPageAt(
    <SessionGate>
      <ModelSettingsPage />
    </SessionGate>,
    '/settings/models',
  );
  await screen.findByRole('heading', { level: 1, name: 'Models' });
  await screen.findByRole('region', { name: 'Organization default' });
  return signedIn;
}

const enableSwitch = (model: string) => screen.getByRole('switch', { name: `Enable ${model}` });
const defaultSelect = () => screen.getByRole('combobox', { name: 'Default model' });
const sentBodies = () => world.server.requestsTo(PATH).filter((request) => request.method === 'PUT').map((request) => JSON.parse(request.body) as unknown);

describe('an admin', () => {
  it('sees every model, with the default locked on and only enabled configurable models offered as default', async () => {
    await openModelsPage('admin');
    const northwind = screen.getByRole('region', { name: 'Northwind AI' });
    expect(northwind).toHaveTextContent('Provisioned by Quarlent');
    expect(screen.getByRole('region', { name: 'Globex Models' })).toHaveTextContent('Platform credentials not configured');
    expect(enableSwitch('Northwind Large')).toBeChecked();
    expect(enableSwitch('Northwind Large')).toBeDisabled();
    expect(enableSwitch('Northwind Large')).toHaveAccessibleDescription('The default model cannot be disabled. Choose another default first.');
    expect(enableSwitch('Northwind Reasoner')).not.toBeChecked();
    // Globex One cannot be configured: no switch, its availability instead.
    expect(screen.queryByRole('switch', { name: 'Enable Globex One' })).toBeNull();
    expect(within(screen.getByRole('region', { name: 'Globex Models' })).getByText('Unavailable')).toBeInTheDocument();

    expect(defaultSelect()).toHaveTextContent('Northwind Large');
    fireEvent.click(defaultSelect());
    expect(screen.getAllByRole('option').map((option) => option.textContent)).toEqual(['Northwind Large', 'Northwind Small']);
  });

  it('enables a model and then makes it the default, each sent with the default inside the enabled list', async () => {
    await openModelsPage('owner');
    const changes = vi.fn();
    const stop = onWindowEvent(MODEL_SETTINGS_CHANGED_EVENT, changes);
    fireEvent.click(enableSwitch('Northwind Reasoner'));
    expect(enableSwitch('Northwind Reasoner')).toBeChecked();
    expect(await screen.findByText('Model availability updated')).toBeInTheDocument();
    await waitFor(() => expect(changes).toHaveBeenCalledTimes(1));

    fireEvent.click(defaultSelect());
    fireEvent.click(screen.getByRole('option', { name: 'Northwind Reasoner' }));
    expect(await screen.findByText('Default model updated')).toBeInTheDocument();
    await waitFor(() => expect(changes).toHaveBeenCalledTimes(2));
    stop();
    expect(sentBodies()).toEqual([
      { enabledModelIds: ['northwind-large', 'northwind-small', 'northwind-reasoner'], defaultModelId: 'northwind-large' },
      { enabledModelIds: ['northwind-large', 'northwind-small', 'northwind-reasoner'], defaultModelId: 'northwind-reasoner' },
    ]);
    // The old default can now be switched off; the new one cannot.
    await waitFor(() => expect(enableSwitch('Northwind Large')).toBeEnabled());
    expect(enableSwitch('Northwind Reasoner')).toBeDisabled();
    expect(world.server.requestsTo(PATH).filter((request) => request.method === 'GET')).toHaveLength(3);
  });

  it('gets the enabled set and default back, with the server message, when a change is refused', async () => {
    await openModelsPage('admin');
    world.server.refuseNext('PUT', PATH, () => apiError(400, 'DEFAULT_NOT_ENABLED', 'The default model must be enabled'));
    fireEvent.click(enableSwitch('Northwind Small'));
    expect(enableSwitch('Northwind Small')).not.toBeChecked();
    expect(await screen.findByText('Model policy not updated')).toBeInTheDocument();
    expect(screen.getByText('The default model must be enabled')).toBeInTheDocument();
    await waitFor(() => expect(enableSwitch('Northwind Small')).toBeChecked());
    expect(defaultSelect()).toHaveTextContent('Northwind Large');
    expect(enableSwitch('Northwind Small')).toBeEnabled();
  });

  it('shows the general message when the refusal carries none', async () => {
    await openModelsPage('admin');
    world.server.refuseNext('PUT', PATH, () => new Response('no', { status: 502 }));
    fireEvent.click(enableSwitch('Northwind Reasoner'));
    expect(await screen.findByText('The settings could not be updated')).toBeInTheDocument();
    await waitFor(() => expect(enableSwitch('Northwind Reasoner')).not.toBeChecked());
  });

  it('keeps a change the server took shown when the load after it fails, and the next change clears the alert', async () => {
    await openModelsPage('admin');
    world.server.refuseNext('GET', PATH, () => apiError(500, 'INTERNAL', 'Broken'));
    fireEvent.click(enableSwitch('Northwind Reasoner'));
    expect(await screen.findByText('Model availability updated')).toBeInTheDocument();
    expect(await screen.findByRole('alert')).toHaveTextContent('Model settings unavailable');
    expect(enableSwitch('Northwind Reasoner')).toBeChecked();

    fireEvent.click(enableSwitch('Northwind Small'));
    expect(screen.queryByRole('alert')).toBeNull();
    await waitFor(() => expect(world.server.requestsTo(PATH).filter((request) => request.method === 'GET')).toHaveLength(3));
    await waitFor(() => expect(enableSwitch('Northwind Small')).not.toBeChecked());
    expect(enableSwitch('Northwind Reasoner')).toBeChecked();
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('shows the policy the server answers after a change it took without applying it', async () => {
    await openModelsPage('admin');
    world.server.refuseNext('PUT', PATH, () => new Response('{}', { status: 200, headers: { 'content-type': 'application/json' } }));
    fireEvent.click(enableSwitch('Northwind Reasoner'));
    expect(enableSwitch('Northwind Reasoner')).toBeChecked();
    expect(await screen.findByText('Model availability updated')).toBeInTheDocument();
    await waitFor(() => expect(enableSwitch('Northwind Reasoner')).not.toBeChecked());
  });

  it("shows nothing of the previous organization's policy and loads the new one when the organization changes", async () => {
    await openModelsPage('admin');
    world.server.modelSettings.policyOf('org-1').defaultModelId = 'northwind-small';
    act(() => dispatchWindowEvent(ORGANIZATION_CHANGED_EVENT));
    expect(screen.getByText('Loading models…')).toBeInTheDocument();
    expect(screen.queryByRole('combobox', { name: 'Default model' })).toBeNull();
    await waitFor(() => expect(defaultSelect()).toHaveTextContent('Northwind Small'));
  });
});

describe('a member', () => {
  it('sees the default and the enabled models only, without switches or a select', async () => {
    await openModelsPage('member');
    const defaultCard = screen.getByRole('region', { name: 'Organization default' });
    expect(within(defaultCard).getByText('Default model').nextElementSibling).toHaveTextContent('Northwind Large');
    expect(screen.queryByRole('combobox')).toBeNull();
    expect(screen.queryByRole('switch')).toBeNull();
    expect(screen.queryByRole('region', { name: 'Globex Models' })).toBeNull();
    const northwind = screen.getByRole('region', { name: 'Northwind AI' });
    expect(within(northwind).getAllByRole('listitem').map((row) => row.textContent)).toEqual([
      'Northwind LargeOrganization defaultAvailable',
      'Northwind SmallNorthwind AIAvailable',
    ]);
  });
});

describe('loading', () => {
  it('says when the settings cannot be loaded', async () => {
    signIn(world, { user: { locale: 'en' }, organizations: [{ name: 'Acme', role: 'admin' }], active: 0 });
    world.server.refuseNext('GET', PATH, () => apiError(500, 'INTERNAL', 'Broken'));
    renderPageAt(
      <SessionGate>
        <ModelSettingsPage />
      </SessionGate>,
      '/settings/models',
    );
    const alert = await screen.findByRole('alert');
    expect(alert).toHaveTextContent('Model settings unavailable');
    expect(alert).toHaveTextContent('The model settings could not be loaded');
    expect(screen.queryByText('Loading models…')).toBeNull();
  });
});
