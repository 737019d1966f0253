import { describe, expect, it } from 'vitest';
import { isActiveSidebarResource, isActiveSidebarSession, projectResourceSurface, withRememberedCollection, type CurrentNavigationTarget } from './currentNavigation';
import { NAVIGATION_PINS_STORAGE_KEY, pinnedNavigationItems, readNavigationPins, toggledNavigationPins } from './navigationPins';
import { scrollEdgeOpacities } from './SidebarCollectionsScroll';
import { marqueeDurationMs, marqueeShift } from './SidebarOverflowText';
import { isInProject, mainAreaKind, workspaceScopeFor } from './signedInPaths';
import { sidebarKeyTarget } from './SidebarResizeHandle';
import { matchesRailQuery, normalizedRailQuery, railFocusTarget } from './SidebarRailPopover';
import { contentStateAfterAnimation, contentStateForModeChange } from './sidebarModeTransition';
import { workspaceShortcutOf } from './workspaceShortcuts';
import { isFeedbackShortcut } from '../shell/feedback';

describe('the frame derives from the path', () => {
  it.each([
    ['/chats/c1', 'chat:c1', true, 'workspace'],
    ['/chats/a%20b', 'chat:a b', true, 'workspace'],
    ['/projects/p1', 'project:p1', true, 'workspace'],
    ['/projects/p1/automations/a1', 'project:p1', true, 'workspace'],
    ['/chat/new', 'chat:new', true, 'workspace'],
    ['/apps/app-1', 'global', true, 'workspace'],
    ['/apps', 'global', false, 'page'],
    ['/sessions', 'global', false, 'list'],
    ['/projects', 'global', false, 'list'],
    ['/scheduled/s1', 'global', false, 'list'],
    ['/marketplaces/integrations/mine', 'global', false, 'list'],
    ['/connections', 'global', false, 'list'],
  ])('%s: scope %s, in project %s, main area %s', (path, scope, inProject, area) => {
    expect(workspaceScopeFor(path)).toBe(scope);
    expect(isInProject(path)).toBe(inProject);
    expect(mainAreaKind(path)).toBe(area);
  });
});

describe('the pinned navigation entries', () => {
  const stored = (value: string | null) => {
    const storage = new Map<string, string>();
    if (value !== null) storage.set(NAVIGATION_PINS_STORAGE_KEY, value);
    return { getItem: (key: string) => storage.get(key) ?? null } as Storage;
  };

  it.each([
    ['pinned in another order', '["connections","apps"]', ['apps', 'connections']],
    ['with an unknown id', '["apps","bogus"]', ['apps']],
    ['not a list', '{"apps":true}', []],
    ['unreadable', '[apps', []],
    ['absent', null, []],
  ])('shows them in catalogue order when the stored value is %s', (_name, value, shown) => {
    expect(pinnedNavigationItems(readNavigationPins(stored(value))).map((item) => item.id)).toEqual(shown);
  });

  it('appends a new pin and removes an existing one', () => {
    expect(toggledNavigationPins(['connections'], 'apps')).toEqual(['connections', 'apps']);
    expect(toggledNavigationPins(['connections', 'apps'], 'connections')).toEqual(['apps']);
  });
});

describe('the current sidebar row', () => {
  const typed: CurrentNavigationTarget = { kind: 'session', sessionId: 's1' };
  const fromTree = withRememberedCollection({ kind: 'session', sessionId: 's1' }, { sessionId: 's1', collection: 'projects' });

  it('marks a pinned project session where it was chosen, else in Pinned only', () => {
    const places = (target: CurrentNavigationTarget) => ({
      pinned: isActiveSidebarSession(target, 's1', 'pinned', true),
      projects: isActiveSidebarSession(target, 's1', 'projects', true),
      sessions: isActiveSidebarSession(target, 's1', 'sessions', true),
    });
    expect(places(fromTree)).toEqual({ pinned: false, projects: true, sessions: false });
    expect(places(typed)).toEqual({ pinned: true, projects: false, sessions: false });
  });

  it('forgets a remembered collection of another session', () => {
    expect(withRememberedCollection({ kind: 'session', sessionId: 's2' }, { sessionId: 's1', collection: 'projects' })).toEqual({ kind: 'session', sessionId: 's2' });
    expect(isActiveSidebarSession(typed, 's1', 'sessions', false)).toBe(true);
  });

  it('marks a pinned resource in Pinned only, an unpinned one in its own project', () => {
    const target: CurrentNavigationTarget = { kind: 'resource', projectId: 'p1', surface: 'automation:a1' };
    expect(isActiveSidebarResource(target, 'automation:a1', { collection: 'pinned' }, true)).toBe(true);
    expect(isActiveSidebarResource(target, 'automation:a1', { collection: 'projects', projectId: 'p1' }, true)).toBe(false);
    expect(isActiveSidebarResource(target, 'automation:a1', { collection: 'projects', projectId: 'p1' }, false)).toBe(true);
    expect(isActiveSidebarResource(target, 'automation:a1', { collection: 'projects', projectId: 'p2' }, false)).toBe(false);
    expect(projectResourceSurface(target, 'p1')).toBe('automation:a1');
    expect(projectResourceSurface(target, 'p2')).toBeNull();
  });
});

describe('the shortcuts', () => {
  const press = (code: string, modifiers: Partial<KeyboardEvent> = {}) => ({ code, ctrlKey: false, metaKey: false, altKey: false, shiftKey: false, repeat: false, target: null, ...modifiers });
  const editor = document.createElement('div');
  editor.setAttribute('contenteditable', 'true');
  const inEditor = editor.appendChild(document.createElement('span'));
  const field = document.createElement('input');

  it.each([
    ['Ctrl+B', press('KeyB', { ctrlKey: true }), 'toggle-sidebar'],
    ['Ctrl+Shift+B', press('KeyB', { ctrlKey: true, shiftKey: true }), 'toggle-sidebar'],
    ['Cmd+B', press('KeyB', { metaKey: true }), 'toggle-sidebar'],
    ['a held Ctrl+B', press('KeyB', { ctrlKey: true, repeat: true }), null],
    ['B alone', press('KeyB'), null],
    ['Ctrl+J', press('KeyJ', { ctrlKey: true }), 'open-search'],
    ['Ctrl+B in the composer (bold)', press('KeyB', { ctrlKey: true, target: inEditor }), null],
    ['Ctrl+Shift+B in the composer', press('KeyB', { ctrlKey: true, shiftKey: true, target: inEditor }), 'toggle-sidebar'],
    ['Ctrl+J in the composer', press('KeyJ', { ctrlKey: true, target: inEditor }), 'open-search'],
    ['Ctrl+B in a plain field', press('KeyB', { ctrlKey: true, target: field }), 'toggle-sidebar'],
  ])('%s asks for %s', (_name, event, shortcut) => {
    expect(workspaceShortcutOf(event)).toBe(shortcut);
  });

  it.each([
    ['Ctrl+Alt+F', press('KeyF', { ctrlKey: true, altKey: true }), true],
    ['Cmd+Alt+F', press('KeyF', { metaKey: true, altKey: true }), true],
    ['Ctrl+Alt+Shift+F', press('KeyF', { ctrlKey: true, altKey: true, shiftKey: true }), false],
    ['Ctrl+F', press('KeyF', { ctrlKey: true }), false],
  ])('%s is the feedback shortcut: %s', (_name, event, expected) => {
    expect(isFeedbackShortcut(event)).toBe(expected);
  });
});

describe('the resize handle keys', () => {
  it.each([
    ['ArrowLeft', false, 280, 272],
    ['ArrowRight', true, 280, 312],
    ['Home', false, 300, 240],
    ['End', false, 300, 400],
    ['Enter', false, 300, null],
  ])('%s (Shift %s) from %d asks for %s', (key, shiftKey, width, target) => {
    expect(sidebarKeyTarget(key, shiftKey, width)).toBe(target);
  });
});

describe('the rail popover keys and search', () => {
  // From the search (-1) or a row's index, among 3 rows; null moves nothing.
  it.each([
    ['ArrowDown', -1, 0],
    ['ArrowUp', -1, null],
    ['ArrowDown', 0, 1],
    ['ArrowDown', 2, null],
    ['ArrowUp', 0, -1],
    ['ArrowUp', 2, 1],
    ['Home', 2, 0],
    ['End', 0, 2],
    ['Home', -1, null],
    ['a', 1, null],
  ])('%s from %d goes to %s', (key, index, target) => {
    expect(railFocusTarget(key, index, 3)).toBe(target);
  });

  it('moves nothing in an empty list', () => {
    expect(railFocusTarget('ArrowDown', -1, 0)).toBeNull();
  });

  it('matches names by the trimmed search in the language\'s lower case', () => {
    const query = normalizedRailQuery('  İSTANBUL ', 'tr');
    expect(query).toBe('istanbul');
    expect(matchesRailQuery('Istanbul office', query, 'tr')).toBe(false);
    expect(matchesRailQuery('İstanbul office', query, 'tr')).toBe(true);
    expect(matchesRailQuery('Anything', normalizedRailQuery('   ', 'en'), 'en')).toBe(true);
  });
});

describe('row text and scroll edges', () => {
  it.each([
    [102, 100, 0],
    [103, 100, -3],
    [100, 120, 0],
  ])('a text %d px wide in a %d px box shifts by %d', (scrollWidth, clientWidth, shift) => {
    expect(marqueeShift(scrollWidth, clientWidth)).toBe(shift);
  });

  it('scrolls 24 px a second', () => {
    expect(marqueeDurationMs(-48)).toBe(2000);
  });

  it.each([
    ['at the top of a long list', 0, 500, 200, { top: 0, bottom: 1 }],
    ['8 px down', 8, 500, 200, { top: 0.5, bottom: 1 }],
    ['9 px from the end', 291, 500, 200, { top: 1, bottom: 0.5 }],
    ['at the end', 300, 500, 200, { top: 1, bottom: 0 }],
    ['1 px from the end', 299, 500, 200, { top: 1, bottom: 0 }],
    ['overscrolled above the top', -10, 500, 200, { top: 0, bottom: 1 }],
  ])('fades the edges %s', (_name, scrollTop, scrollHeight, clientHeight, opacities) => {
    expect(scrollEdgeOpacities(scrollTop, scrollHeight, clientHeight)).toEqual(opacities);
  });
});

describe('the content transition of a mode change', () => {
  it('plays an exit in the old mode, then an enter in the new one, in a browser', () => {
    const context = { isDesktop: false, reducedMotion: false };
    const exit = contentStateForModeChange('rail', context);
    expect(exit).toEqual({ renderedMode: 'expanded', phase: 'exit', animation: 'exit' });
    const enter = contentStateAfterAnimation(exit, 'rail', context);
    expect(enter).toEqual({ renderedMode: 'rail', phase: 'enter', animation: 'enter' });
    expect(contentStateAfterAnimation(enter, 'rail', context)).toEqual({ renderedMode: 'rail', phase: 'idle', animation: null });
  });

  it('plays one animation in the desktop shell, always laid out expanded, and none with reduced motion', () => {
    const desktop = { isDesktop: true, reducedMotion: false };
    const collapsing = contentStateForModeChange('rail', desktop);
    expect(collapsing).toEqual({ renderedMode: 'expanded', phase: 'animating', animation: 'exit' });
    expect(contentStateAfterAnimation(collapsing, 'rail', desktop).phase).toBe('idle');
    expect(contentStateForModeChange('rail', { isDesktop: false, reducedMotion: true })).toEqual({ renderedMode: 'rail', phase: 'idle', animation: null });
  });
});
