import { act, fireEvent, render, renderHook, screen } from '@testing-library/react';
import { useEffect, type ReactNode } from 'react';
import { MemoryRouter, useNavigate } from 'react-router';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ContextualHideButton, ContextualMaximizeToggle } from './ContextualPanelActions';
import { useResourceEntryAnimation } from './useResourceEntryAnimation';
import { WorkspaceLayoutProvider } from './WorkspaceLayoutProvider';
import { useOptionalWorkspaceLayout, useWorkspaceLayout, type WorkspaceLayout } from './workspaceLayoutContext';
import { WorkspaceSplit, WorkspaceSplitChat, WorkspaceSplitPanel } from './WorkspaceSplit';
import { workspaceSplitStyles } from './workspaceSplitStyles';

afterEach(() => {
  localStorage.clear();
});

let layout: WorkspaceLayout;
function LayoutProbe() {
  const current = useWorkspaceLayout();
  useEffect(() => {
    layout = current;
  });
  return null;
}

function Composer({ disabled = false }: { disabled?: boolean }) {
  return (
    <form onSubmit={(event) => event.preventDefault()}>
      <textarea data-testid="chat-composer-input" aria-label="Message" />
      {/* The label follows the interface language; the send is known by its test id. */}
      <button type="button" data-testid="chat-composer-submit" aria-label="Enviar mensaje" disabled={disabled}>
        Send
      </button>
    </form>
  );
}

function renderSplit({ scope = 'chat:1', composerDisabled = false, children }: { scope?: string; composerDisabled?: boolean; children?: ReactNode } = {}) {
  return render(
    <WorkspaceLayoutProvider workspaceScope={scope}>
      <LayoutProbe />
      <WorkspaceSplit>
        <WorkspaceSplitChat aria-label="Conversation">
          <Composer disabled={composerDisabled} />
        </WorkspaceSplitChat>
        <WorkspaceSplitPanel aria-label="Project contextual panel">
          <ContextualMaximizeToggle />
          <ContextualHideButton />
          {children}
        </WorkspaceSplitPanel>
      </WorkspaceSplit>
    </WorkspaceLayoutProvider>,
  );
}

function splitRoot(): HTMLElement {
  return screen.getByTestId('workspace-split');
}

function placeSplit(left: number, width: number) {
  vi.spyOn(splitRoot(), 'getBoundingClientRect').mockReturnValue(DOMRect.fromRect({ x: left, y: 0, width, height: 800 }));
}

describe('the workspace layout context', () => {
  it('names its provider when used outside it', () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    expect(() => renderHook(() => useWorkspaceLayout())).toThrow('useWorkspaceLayout must be used within WorkspaceLayoutProvider');
    expect(renderHook(() => useOptionalWorkspaceLayout()).result.current).toBeNull();
  });

  it('draws a new scope with its own visibility and without maximise from the first render', () => {
    localStorage.setItem('qnt.workspace.contextualVisible.chat%3A1', 'true');
    const seen: string[] = [];
    function Recorder({ scope }: { scope: string }) {
      const { contextualVisible, isContextualMaximized } = useWorkspaceLayout();
      seen.push(`${scope} visible=${String(contextualVisible)} maximized=${String(isContextualMaximized)}`);
      return null;
    }
    const tree = (scope: string) => (
      <WorkspaceLayoutProvider workspaceScope={scope}>
        <LayoutProbe />
        <Recorder scope={scope} />
      </WorkspaceLayoutProvider>
    );
    const { rerender } = render(tree('chat:1'));
    act(() => layout.setContextualMaximized(true));
    seen.length = 0;
    rerender(tree('chat:2'));
    expect(new Set(seen)).toEqual(new Set(['chat:2 visible=false maximized=false']));
  });
});

describe('split styles', () => {
  it.each([
    ['a visible panel', { isVisible: true, isMaximized: false, chatPosition: 'left' as const }, 'max(400px, var(--workspace-chat-share))', 400, 'max(0px, calc(100% - max(400px, var(--workspace-chat-share))))', 'none'],
    ['a maximised panel', { isVisible: true, isMaximized: true, chatPosition: 'left' as const }, '0%', 0, '100%', 'none'],
    ['a hidden panel on the right', { isVisible: false, isMaximized: false, chatPosition: 'left' as const }, '100%', 0, 'max(0px, calc(100% - max(400px, var(--workspace-chat-share))))', 'translateX(100%)'],
    ['a hidden panel on the left', { isVisible: false, isMaximized: false, chatPosition: 'right' as const }, '100%', 0, 'max(0px, calc(100% - max(400px, var(--workspace-chat-share))))', 'translateX(-100%)'],
  ])('%s', (_, input, basis, minWidth, panelWidth, transform) => {
    const styles = workspaceSplitStyles({ ...input, chatRatio: 0.25 });
    expect(styles.root).toMatchObject({ '--workspace-chat-share': '25%', height: '100dvh' });
    expect(styles.chat).toMatchObject({ flexGrow: 0, flexShrink: 0, flexBasis: basis, minWidth, maxWidth: '100%' });
    expect(styles.panel).toMatchObject({ width: panelWidth, transform, visibility: input.isVisible ? 'visible' : 'hidden' });
    expect(styles.panel[input.chatPosition === 'left' ? 'right' : 'left']).toBe(0);
    expect(styles.chat.marginLeft).toBe(input.chatPosition === 'right' ? 'auto' : undefined);
  });

  it('eases the movement unless motion is reduced or the divider is dragged, and fills a container in the shell', () => {
    const base = { isVisible: true, isMaximized: false, chatRatio: 0.5, chatPosition: 'left' as const };
    expect(workspaceSplitStyles(base).chat.transition).toBe('flex-basis var(--dur-slow) ease-in-out, min-width var(--dur-slow) ease-in-out');
    expect(workspaceSplitStyles({ ...base, prefersReducedMotion: true }).panel.transition).toBe('none');
    expect(workspaceSplitStyles({ ...base, isResizing: true }).chat).toMatchObject({ transition: 'none', willChange: 'flex-basis, min-width' });
    expect(workspaceSplitStyles({ ...base, fillsContainer: true }).root.height).toBe('100%');
  });
});

describe('the split workspace', () => {
  it('keeps a hidden panel out of reach and draws the divider only beside a visible, unmaximised panel', () => {
    renderSplit();
    const panel = screen.getByLabelText('Project contextual panel');
    expect(panel).toHaveAttribute('inert');
    expect(panel).toHaveAttribute('aria-hidden', 'true');
    expect(screen.queryByTestId('chat-contextual-resize-handle')).toBeNull();

    act(() => layout.setContextualVisible(true));
    expect(panel).not.toHaveAttribute('inert');
    expect(panel).not.toHaveAttribute('aria-hidden');
    const divider = screen.getByRole('separator', { name: 'Resize panel' });
    expect(divider).toHaveAttribute('aria-valuenow', '33');

    fireEvent.click(screen.getByRole('button', { name: 'Maximize panel' }));
    expect(screen.getByRole('button', { name: 'Restore chat' })).toHaveAttribute('aria-pressed', 'true');
    expect(screen.queryByTestId('chat-contextual-resize-handle')).toBeNull();
    expect(splitRoot()).toHaveAttribute('data-contextual-maximized', 'true');

    fireEvent.click(screen.getByRole('button', { name: 'Hide contextual panel' }));
    expect(layout).toMatchObject({ contextualVisible: false, isContextualMaximized: false });
    expect(localStorage.getItem('qnt.workspace.contextualVisible.chat%3A1')).toBe('false');
  });

  it('lets the panel slide away at the width it last showed', () => {
    localStorage.setItem('qnt.workspace.contextualVisible.chat%3A1', 'true');
    localStorage.setItem('qnt.workspace.chatRatio', '0.5');
    renderSplit();
    placeSplit(0, 1200);
    fireEvent.keyDown(screen.getByRole('separator'), { key: 'End' });
    expect(layout).toMatchObject({ contextualVisible: false, chatRatio: 680 / 1200 });
    expect(localStorage.getItem('qnt.workspace.chatRatio')).toBe(String(680 / 1200));
    expect(splitRoot().style.getPropertyValue('--workspace-chat-share')).toBe('50%');
  });

  it.each([
    ['Home sets the chat to 400 px', 'Home', 400 / 1200],
    ['ArrowLeft moves the divider 24 px left', 'ArrowLeft', 576 / 1200],
    ['ArrowRight moves the divider 24 px right', 'ArrowRight', 624 / 1200],
  ])('%s', (_, key, share) => {
    localStorage.setItem('qnt.workspace.contextualVisible.chat%3A1', 'true');
    localStorage.setItem('qnt.workspace.chatRatio', '0.5');
    renderSplit();
    placeSplit(100, 1200);
    const divider = screen.getByRole('separator');
    expect(fireEvent.keyDown(divider, { key })).toBe(false);
    expect(layout.chatRatio).toBeCloseTo(share, 10);
    expect(layout.contextualVisible).toBe(true);
  });

  it('restores the chat on Escape unless someone kept the key', () => {
    localStorage.setItem('qnt.workspace.contextualVisible.chat%3A1', 'true');
    renderSplit({ children: <input aria-label="Search" onKeyDown={(event) => event.key === 'Escape' && event.preventDefault()} /> });
    act(() => layout.setContextualMaximized(true));
    fireEvent.keyDown(screen.getByRole('textbox', { name: 'Search' }), { key: 'Escape' });
    expect(layout.isContextualMaximized).toBe(true);
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(layout.isContextualMaximized).toBe(false);
  });

  it.each([
    { name: 'a click on the send button', restores: true, send: () => fireEvent.click(screen.getByTestId('chat-composer-submit')) },
    { name: 'Enter in the composer', restores: true, send: () => fireEvent.keyDown(screen.getByTestId('chat-composer-input'), { key: 'Enter' }) },
    { name: 'Shift with Enter', restores: false, send: () => fireEvent.keyDown(screen.getByTestId('chat-composer-input'), { key: 'Enter', shiftKey: true }) },
    {
      name: 'Enter while a character is composed',
      restores: false,
      send: () => fireEvent.keyDown(screen.getByTestId('chat-composer-input'), { key: 'Enter', isComposing: true }),
    },
    { name: 'Enter outside the composer', restores: false, send: () => fireEvent.keyDown(screen.getByRole('button', { name: 'Restore chat' }), { key: 'Enter' }) },
  ])('$name restores a maximised panel: $restores', ({ send, restores }) => {
    localStorage.setItem('qnt.workspace.contextualVisible.chat%3A1', 'true');
    renderSplit();
    act(() => layout.setContextualMaximized(true));
    send();
    expect(layout.isContextualMaximized).toBe(!restores);
  });

  it('does not restore while the send button is disabled', () => {
    localStorage.setItem('qnt.workspace.contextualVisible.chat%3A1', 'true');
    renderSplit({ composerDisabled: true });
    act(() => layout.setContextualMaximized(true));
    fireEvent.keyDown(screen.getByTestId('chat-composer-input'), { key: 'Enter' });
    expect(layout.isContextualMaximized).toBe(true);
  });

  it('clears maximise when no surface is active', () => {
    localStorage.setItem('qnt.workspace.contextualVisible.chat%3A1', 'true');
    const tree = (hasActiveSurface: boolean) => (
      <WorkspaceLayoutProvider workspaceScope="chat:1">
        <LayoutProbe />
        <WorkspaceSplit hasActiveSurface={hasActiveSurface}>
          <WorkspaceSplitChat />
          <WorkspaceSplitPanel />
        </WorkspaceSplit>
      </WorkspaceLayoutProvider>
    );
    const { rerender } = render(tree(true));
    act(() => layout.setContextualMaximized(true));
    rerender(tree(false));
    expect(layout.isContextualMaximized).toBe(false);
  });
});

describe('the entry from a resource', () => {
  type Navigate = ReturnType<typeof useNavigate>;
  function EntrySplit({ onNavigate }: { onNavigate: (navigate: Navigate) => void }) {
    const navigate = useNavigate();
    useEffect(() => onNavigate(navigate), [onNavigate, navigate]);
    const { enteringFromResource, finishEntry } = useResourceEntryAnimation();
    return (
      <WorkspaceSplit sessionEntry={enteringFromResource ? 'left' : null} onSessionEntryEnd={finishEntry}>
        <WorkspaceSplitChat />
        <WorkspaceSplitPanel />
      </WorkspaceSplit>
    );
  }

  function renderEntry() {
    let go: Navigate | null = null;
    const onNavigate = (navigate: Navigate) => {
      go = navigate;
    };
    render(
      <MemoryRouter initialEntries={['/apps/aa%3A1']}>
        <WorkspaceLayoutProvider workspaceScope="global">
          <EntrySplit onNavigate={onNavigate} />
        </WorkspaceLayoutProvider>
      </MemoryRouter>,
    );
    return (path: string, state: unknown) => act(() => void go?.(path, { state }));
  }

  // jsdom has no AnimationEvent; the name is what the split reads.
  function endAnimation(animationName: string) {
    const event = new Event('animationend', { bubbles: true });
    Object.defineProperty(event, 'animationName', { value: animationName });
    act(() => void splitRoot().querySelector('[data-slot="workspace-split-panel"]')?.dispatchEvent(event));
  }

  const entryState = { sessionPanelEntry: 'resource', createdChat: { id: 'c 1' } };

  it('marks the split until the entry animation ends', () => {
    const navigate = renderEntry();
    navigate('/chats/c%201', entryState);
    expect(splitRoot()).toHaveAttribute('data-session-entry', 'left');
    endAnimation('skeleton-pulse');
    expect(splitRoot()).toHaveAttribute('data-session-entry', 'left');
    endAnimation('session-resource-resize');
    expect(splitRoot()).not.toHaveAttribute('data-session-entry');
  });

  it.each([
    ['another chat', '/chats/c2', entryState],
    ['no resource entry', '/chats/c%201', { createdChat: { id: 'c 1' } }],
    ['no state', '/chats/c%201', null],
  ])('plays nothing for %s', (_, path, state) => {
    renderEntry()(path, state);
    expect(splitRoot()).not.toHaveAttribute('data-session-entry');
  });

  it('plays nothing when reduced motion is preferred', () => {
    vi.stubGlobal('matchMedia', (query: string) => ({
      matches: query.includes('reduce'),
      media: query,
      addEventListener: () => undefined,
      removeEventListener: () => undefined,
    }));
    renderEntry()('/chats/c%201', entryState);
    expect(splitRoot()).not.toHaveAttribute('data-session-entry');
  });
});
