import { act, fireEvent, render, screen } from '@testing-library/react';
import { useEffect, useState, type ReactNode } from 'react';
import { MemoryRouter, Route, Routes, useNavigate, type NavigateFunction } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { PersistentSurface } from './PersistentSurface';
import { SURFACE_TRANSFER_TIMEOUT_MS, SurfacePoolProvider } from './SurfacePoolProvider';
import { useSurfaceTransfer } from './surfacePoolContext';

let mounts = 0;
let navigate: NavigateFunction = () => undefined;

/** A surface with state of its own: its count survives only while the pool keeps it. */
function Counter({ label }: { label: string }) {
  const [count, setCount] = useState(0);
  useEffect(() => {
    mounts += 1;
  }, []);
  return (
    <button type="button" onClick={() => setCount((value) => value + 1)}>
      {`${label} ${count}`}
    </button>
  );
}

function NavigationHandle() {
  const navigateTo = useNavigate();
  useEffect(() => {
    navigate = navigateTo;
  }, [navigateTo]);
  return null;
}

function TransferringPage() {
  const transfer = useSurfaceTransfer();
  const navigateTo = useNavigate();
  return (
    <>
      <PersistentSurface instanceKey="app:1">
        <Counter label="app" />
      </PersistentSurface>
      <button
        type="button"
        onClick={() => {
          transfer?.(['app:1', 'app:unknown'], '/chats/9');
          void navigateTo('/chats/9');
        }}
      >
        start session
      </button>
    </>
  );
}

/** The chat page opens its surface panel only when asked, as a page whose panel loads later. */
function ChatPage() {
  const [open, setOpen] = useState(false);
  return open ? (
    <PersistentSurface instanceKey="app:1">
      <Counter label="app" />
    </PersistentSurface>
  ) : (
    <button type="button" onClick={() => setOpen(true)}>
      open panel
    </button>
  );
}

function Pool({ start, children }: { start: string; children?: ReactNode }) {
  return (
    <MemoryRouter initialEntries={[start]}>
      <SurfacePoolProvider>
        <NavigationHandle />
        <Routes>
          <Route path="/a" element={<TransferringPage />} />
          <Route
            path="/b"
            element={
              <section data-testid="page-b">
                <PersistentSurface instanceKey="app:1">
                  <Counter label="app" />
                </PersistentSurface>
              </section>
            }
          />
          <Route path="/chats/9" element={<ChatPage />} />
          <Route path="*" element={<p>elsewhere</p>} />
        </Routes>
        {children}
      </SurfacePoolProvider>
    </MemoryRouter>
  );
}

async function go(path: string) {
  await act(async () => {
    await navigate(path);
  });
}

async function increment(times: number) {
  for (let index = 0; index < times; index += 1) fireEvent.click(screen.getByRole('button', { name: /^app / }));
  await act(() => Promise.resolve());
}

beforeEach(() => {
  mounts = 0;
});
afterEach(() => {
  vi.useRealTimers();
});

describe('surface pool', () => {
  it('keeps a surface and its state when the next page shows the same instance key', async () => {
    render(<Pool start="/a" />);
    await increment(2);
    const container = screen.getByRole('button', { name: 'app 2' }).parentElement;
    await go('/b');
    expect(screen.getByRole('button', { name: 'app 2' })).toBeInTheDocument();
    expect(screen.getByTestId('page-b')).toContainElement(container);
    expect(container).toHaveClass('h-full', 'min-h-0', 'min-w-0');
    expect(mounts).toBe(1);
  });

  it('discards a surface released without a transfer once the task ends', async () => {
    render(<Pool start="/b" />);
    await increment(1);
    await go('/elsewhere');
    await go('/b');
    expect(screen.getByRole('button', { name: 'app 0' })).toBeInTheDocument();
    expect(mounts).toBe(2);
  });

  it('keeps a transferred surface for its destination when shown there within 30 s', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    render(<Pool start="/a" />);
    await increment(3);
    fireEvent.click(screen.getByRole('button', { name: 'start session' }));
    await act(() => Promise.resolve());
    act(() => {
      vi.advanceTimersByTime(SURFACE_TRANSFER_TIMEOUT_MS - 1);
    });
    fireEvent.click(screen.getByRole('button', { name: 'open panel' }));
    await act(() => Promise.resolve());
    expect(screen.getByRole('button', { name: 'app 3' })).toBeInTheDocument();
    // Shown again, the surface no longer waits for a timer.
    act(() => {
      vi.advanceTimersByTime(SURFACE_TRANSFER_TIMEOUT_MS);
    });
    expect(screen.getByRole('button', { name: 'app 3' })).toBeInTheDocument();
    expect(mounts).toBe(1);
  });

  it('discards a transferred surface that is not shown within 30 s', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    render(<Pool start="/a" />);
    await increment(3);
    fireEvent.click(screen.getByRole('button', { name: 'start session' }));
    act(() => {
      vi.advanceTimersByTime(SURFACE_TRANSFER_TIMEOUT_MS);
    });
    fireEvent.click(screen.getByRole('button', { name: 'open panel' }));
    await act(() => Promise.resolve());
    expect(screen.getByRole('button', { name: 'app 0' })).toBeInTheDocument();
    expect(mounts).toBe(2);
  });

  it('discards a transferred surface at once when the route moves to another path', async () => {
    render(<Pool start="/a" />);
    await increment(3);
    fireEvent.click(screen.getByRole('button', { name: 'start session' }));
    await act(() => Promise.resolve());
    await go('/third');
    await go('/chats/9');
    fireEvent.click(screen.getByRole('button', { name: 'open panel' }));
    await act(() => Promise.resolve());
    expect(screen.getByRole('button', { name: 'app 0' })).toBeInTheDocument();
  });

  it('keeps a surface that is released and attached again in the same task', async () => {
    function Moving() {
      const [side, setSide] = useState<'left' | 'right'>('left');
      const surface = (
        <PersistentSurface instanceKey="app:moving">
          <Counter label="app" />
        </PersistentSurface>
      );
      return (
        <>
          <div data-testid="left">{side === 'left' && surface}</div>
          <div data-testid="right">{side === 'right' && surface}</div>
          <button type="button" onClick={() => setSide('right')}>
            move
          </button>
        </>
      );
    }
    render(
      <MemoryRouter>
        <SurfacePoolProvider>
          <Moving />
        </SurfacePoolProvider>
      </MemoryRouter>,
    );
    await increment(2);
    fireEvent.click(screen.getByRole('button', { name: 'move' }));
    await act(() => Promise.resolve());
    expect(screen.getByTestId('right')).toContainElement(screen.getByRole('button', { name: 'app 2' }));
    expect(mounts).toBe(1);
  });

  it('renders a surface in place outside a pool, where no transfer is offered', () => {
    function Probe() {
      const transfer = useSurfaceTransfer();
      return <output>{transfer === undefined ? 'no pool' : 'pool'}</output>;
    }
    render(
      <PersistentSurface instanceKey="app:1">
        <Counter label="plain" />
        <Probe />
      </PersistentSurface>,
    );
    expect(screen.getByRole('button', { name: 'plain 0' })).toBeInTheDocument();
    expect(screen.getByText('no pool')).toBeInTheDocument();
  });

  it('updates the content of a kept surface from the page that shows it', async () => {
    function Labelled() {
      const [label, setLabel] = useState('first');
      return (
        <>
          <PersistentSurface instanceKey="app:label">
            <Counter label={label} />
          </PersistentSurface>
          <button type="button" onClick={() => setLabel('second')}>
            rename
          </button>
        </>
      );
    }
    render(
      <MemoryRouter>
        <SurfacePoolProvider>
          <Labelled />
        </SurfacePoolProvider>
      </MemoryRouter>,
    );
    fireEvent.click(screen.getByRole('button', { name: 'first 0' }));
    fireEvent.click(screen.getByRole('button', { name: 'rename' }));
    await act(() => Promise.resolve());
    expect(screen.getByRole('button', { name: 'second 1' })).toBeInTheDocument();
  });
});
