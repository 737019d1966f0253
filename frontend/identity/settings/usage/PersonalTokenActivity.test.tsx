// The personal statistics card against the fake server: the figures, the calendar's one tab stop
// and arrow keys, and a failure with its retry.
import { fireEvent, screen, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { renderPageAt, setUpPageWorld, signIn } from '../../../testing/pageWorld';
import { PersonalTokenActivity } from './PersonalTokenActivity';

const world = setUpPageWorld();

function openCard() {
  const { user } = signIn(world, { user: { locale: 'en' }, organizations: [{ name: 'Acme', role: 'member' }], active: 0 });
  world.server.inferenceUsage.now = new Date('2025-03-20T12:00:00.000Z');
  world.server.inferenceUsage.add(
    { organizationId: 'org-1', hour: '2025-03-19T10:00:00.000Z', userId: user.id, email: 'a@example.com', modelId: 'm', modelLabel: 'M', tokens: 1_234_567, taskSeconds: 3725 },
    { organizationId: 'org-2', hour: '2025-03-20T10:00:00.000Z', userId: user.id, email: 'a@example.com', modelId: 'm', modelLabel: 'M', tokens: 400, taskSeconds: 59.9 },
  );
  renderPageAt(<PersonalTokenActivity userId={user.id} />, '/settings');
}

const card = () => screen.getByRole('region', { name: 'Statistics' });

describe('the personal statistics card', () => {
  it('shows the figures and moves through the calendar by keyboard', async () => {
    openCard();
    expect(await screen.findByTitle('1,234,967')).toHaveTextContent('1.2M');
    expect(within(card()).getByText('1h 2m')).toBeInTheDocument();
    expect(within(card()).getAllByText('2 days')).toHaveLength(2);
    expect(within(card()).getByText('Daily token usage over the last 12 months.')).toBeInTheDocument();

    const cells = within(card()).getAllByRole('button', { name: /tokens$/ });
    expect(cells).toHaveLength(365);
    const tabStops = cells.filter((cell) => cell.tabIndex === 0);
    expect(tabStops.map((cell) => cell.getAttribute('aria-label'))).toEqual(['Mar 20, 2025 – Mar 20, 2025: 400 tokens']);
    const last = tabStops[0] as HTMLElement;
    last.focus();
    fireEvent.keyDown(last, { key: 'ArrowRight' });
    expect(document.activeElement).toBe(last);
    fireEvent.keyDown(last, { key: 'ArrowUp' });
    expect(document.activeElement).toHaveAccessibleName('Mar 19, 2025 – Mar 19, 2025: 1,234,567 tokens');
    expect(within(card()).getByText('Mar 19, 2025 – Mar 19, 2025: 1,234,567 tokens', { selector: 'p' })).toBeInTheDocument();
    fireEvent.keyDown(document.activeElement as HTMLElement, { key: 'Home' });
    expect(document.activeElement).toHaveAccessibleName(/^Mar 21, 2024 – Mar 21, 2024/);

    fireEvent.click(within(card()).getByRole('button', { name: 'Weekly' }));
    expect(within(card()).getByText('Weekly token usage. The first and last weeks may be partial.')).toBeInTheDocument();
    expect(within(card()).getAllByRole('button', { name: /tokens$/ }).length).toBeLessThan(60);
  });

  it('counts an ill-shaped answer as a failure and loads again on "Try again"', async () => {
    world.server.refuseNext('GET', '/users/me/token-usage', () => new Response('{"days":[]}', { status: 200 }));
    openCard();
    fireEvent.click(await screen.findByRole('button', { name: 'Try again' }));
    expect(await screen.findByTitle('1,234,967')).toHaveTextContent('1.2M');
    expect(screen.queryByText('Your activity could not be loaded.')).toBeNull();
  });
});
