// The sidebar rows' links: a plain click goes there through the router (in place of the current
// entry when the page is there already), any other click is left to the browser; the same with or
// without a list around the row.
import { act, fireEvent, render, screen } from '@testing-library/react';
import type { ReactNode } from 'react';
import { MemoryRouter, useLocation, useNavigationType } from 'react-router';
import { describe, expect, it } from 'vitest';
import { sessionCollectionMemory } from './currentNavigation';
import { RowLink, RowNavigationProvider } from './RowLink';
import { SessionLink } from './SessionLink';

function Where() {
  const location = useLocation();
  const type = useNavigationType();
  return <output data-testid="where">{`${type} ${location.pathname}${location.search}`}</output>;
}

const where = () => screen.getByTestId('where').textContent;

const wrappers: [string, (children: ReactNode) => ReactNode][] = [
  ['in a list', (children) => <RowNavigationProvider>{children}</RowNavigationProvider>],
  ['on its own', (children) => children],
];

function renderAt(address: string, link: ReactNode) {
  render(
    <MemoryRouter initialEntries={[address]}>
      {link}
      <Where />
    </MemoryRouter>,
  );
}

describe.each(wrappers)('a row link %s', (_place, wrap) => {
  it('is an anchor to its path that goes there on a plain click, in place of the entry when the page is there', () => {
    renderAt('/sessions', wrap(<RowLink to="/projects/p1?surface=documents">Documents</RowLink>));
    const link = screen.getByRole('link', { name: 'Documents' });
    expect(link).toHaveAttribute('href', '/projects/p1?surface=documents');
    expect(where()).toBe('POP /sessions');

    expect(fireEvent.click(link)).toBe(false);
    expect(where()).toBe('PUSH /projects/p1?surface=documents');
    act(() => link.click());
    expect(where()).toBe('REPLACE /projects/p1?surface=documents');
  });

  it.each([
    ['Ctrl', { ctrlKey: true }],
    ['Meta', { metaKey: true }],
    ['Shift', { shiftKey: true }],
    ['Alt', { altKey: true }],
    ['the middle button', { button: 1 }],
  ])('leaves a click with %s to the browser', (_name, modifiers) => {
    renderAt('/sessions', wrap(<RowLink to="/projects/p1">Month-end close</RowLink>));
    expect(fireEvent.click(screen.getByRole('link', { name: 'Month-end close' }), modifiers)).toBe(true);
    expect(where()).toBe('POP /sessions');
  });

  it('leaves a click to the browser when the link opens elsewhere, and stays when its own handler prevents it', () => {
    renderAt(
      '/sessions',
      wrap(
        <>
          <RowLink to="/projects/p1" target="_blank">
            Elsewhere
          </RowLink>
          <RowLink to="/projects/p2" onClick={(event) => event.preventDefault()}>
            Folds
          </RowLink>
        </>,
      ),
    );
    expect(fireEvent.click(screen.getByRole('link', { name: 'Elsewhere' }))).toBe(true);
    fireEvent.click(screen.getByRole('link', { name: 'Folds' }));
    expect(where()).toBe('POP /sessions');
  });

  it('as a session’s link, stays on the open session and remembers the collection it was chosen from', () => {
    sessionCollectionMemory.resetForTesting();
    renderAt(
      '/chats/s1',
      wrap(
        <>
          <SessionLink sessionId="s1" collection="pinned">
            Budget review
          </SessionLink>
          <SessionLink sessionId="s2" collection="sessions">
            Accruals
          </SessionLink>
        </>,
      ),
    );
    expect(fireEvent.click(screen.getByRole('link', { name: 'Budget review' }))).toBe(false);
    expect(where()).toBe('POP /chats/s1');
    expect(sessionCollectionMemory.get()).toEqual({ sessionId: 's1', collection: 'pinned' });

    fireEvent.click(screen.getByRole('link', { name: 'Accruals' }));
    expect(where()).toBe('PUSH /chats/s2');
    expect(sessionCollectionMemory.get()).toEqual({ sessionId: 's2', collection: 'sessions' });
  });
});
