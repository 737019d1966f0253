// The usage page against the fake server: who may see it, what each control asks for, the member
// and model choices under a filter, and a day's bar opening that day by hour.
import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { renderPageAt, setUpPageWorld, signIn } from '../../../testing/pageWorld';
import { SessionGate } from '../../gates/SessionGate';
import { UsageSettingsPage } from './UsageSettingsPage';

const world = setUpPageWorld();
const USAGE = '/organizations/inference-usage';

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(new Date('2025-03-20T12:00:00.000Z'));
});
afterEach(() => {
  vi.useRealTimers();
});

function record(hour: string, email: string, modelId: string, tokens: number) {
  return { organizationId: 'org-1', hour, userId: `user-${email}`, email, modelId, modelLabel: modelId.toUpperCase(), tokens };
}

function openAs(role: string) {
  signIn(world, { user: { locale: 'en' }, organizations: [{ name: 'Acme', role }], active: 0 });
  world.server.inferenceUsage.add(
    record('2025-03-14T09:00:00.000Z', 'ada@example.com', 'large', 9000),
    record('2025-03-14T15:00:00.000Z', 'bob@example.com', 'small', 1000),
    record('2025-02-03T10:00:00.000Z', 'ada@example.com', 'large', 500),
  );
  renderPageAt(
    <SessionGate>
      <UsageSettingsPage />
    </SessionGate>,
    '/settings/usage',
  );
}

const queries = () => world.server.requestsTo(USAGE).map((request) => new URL(request.url).searchParams.toString());

function choose(label: string, option: string) {
  fireEvent.click(screen.getByRole('combobox', { name: label }));
  fireEvent.click(screen.getByRole('option', { name: option }));
}

describe('the usage page', () => {
  it('shows a member the alert and asks nothing; the server refuses a member too', async () => {
    openAs('member');
    expect(await screen.findByText('You do not have permission to view organization usage.')).toBeInTheDocument();
    expect(world.server.requestsTo(USAGE)).toHaveLength(0);
    const answer = await fetch('/api/organizations/inference-usage?period=2025-03');
    expect(answer.status).toBe(403);
    expect(await answer.json()).toMatchObject({ code: 'ORGANIZATION_ADMIN_REQUIRED' });
  });

  it('shows the total, the chart and the breakdown of the month', async () => {
    openAs('admin');
    expect(await screen.findByLabelText('10,000 inference tokens', { selector: 'span' })).toHaveTextContent('10K');
    expect(screen.getByRole('group', { name: 'Inference tokens by day' })).toBeInTheDocument();
    const breakdown = screen.getByRole('region', { name: 'Usage breakdown' });
    expect(within(breakdown).getAllByRole('row').map((row) => row.textContent)).toEqual([
      'DimensionNameTokensShare',
      'Memberada@example.com9K90%',
      'Memberbob@example.com1K10%',
      'ModelLARGE9K90%',
      'ModelSMALL1K10%',
    ]);
    expect(queries()).toEqual(['period=2025-03']);
  });

  it('keeps every member to choose from under a member filter, and a new period resets day and filters', async () => {
    openAs('owner');
    await screen.findByRole('group', { name: 'Inference tokens by day' });
    choose('Member', 'bob@example.com');
    await waitFor(() => expect(queries()).toContain('period=2025-03&userId=user-bob%40example.com'));
    await screen.findAllByLabelText('1,000 inference tokens', { selector: 'span' });
    fireEvent.click(screen.getByRole('combobox', { name: 'Member' }));
    expect(screen.getAllByRole('option').map((option) => option.textContent)).toEqual(['All members', 'ada@example.com', 'bob@example.com']);
    fireEvent.click(screen.getByRole('option', { name: 'bob@example.com' }));

    choose('View', 'Day by hour');
    await waitFor(() => expect(queries().at(-1)).toBe('period=2025-03&day=2025-03-01&userId=user-bob%40example.com'));
    choose('Period', 'February 2025');
    await waitFor(() => expect(queries().at(-1)).toBe('period=2025-02&day=2025-02-01'));
    expect(screen.getByLabelText('Day')).toHaveValue('2025-02-01');
    expect(screen.getByRole('combobox', { name: 'Member' })).toHaveTextContent('All members');
  });

  it.each([
    { name: 'a click', press: (bar: HTMLElement) => fireEvent.click(bar) },
    { name: 'Enter', press: (bar: HTMLElement) => fireEvent.keyDown(bar, { key: 'Enter' }) },
    { name: 'Space', press: (bar: HTMLElement) => fireEvent.keyDown(bar, { key: ' ' }) },
  ])('opens a day by hour with $name on its bar', async ({ press }) => {
    openAs('admin');
    press(await screen.findByRole('button', { name: 'View hourly usage for 03/14/2025' }));
    expect(await screen.findByRole('img', { name: 'Inference tokens by hour' })).toBeInTheDocument();
    expect(screen.getByRole('combobox', { name: 'View' })).toHaveTextContent('Day by hour');
    expect(screen.getByLabelText('Day')).toHaveValue('2025-03-14');
    expect(queries().at(-1)).toBe('period=2025-03&day=2025-03-14');
  });

  it('says when usage cannot be loaded', async () => {
    world.server.refuseNext('GET', USAGE, () => new Response('{"totalTokens":"many"}', { status: 200 }));
    openAs('admin');
    expect(await screen.findByText('Usage could not be loaded')).toBeInTheDocument();
  });
});
