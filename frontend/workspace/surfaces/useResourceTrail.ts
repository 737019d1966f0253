// The trail of a resource workspace as the browser moves: each location's resource joins it, a
// fresh push (a link from outside the workspace) starts it anew, and opening, selecting and closing
// tabs move the browser, so back and forward step through them.
import { useLayoutEffect, useRef, useState } from 'react';
import { useLocation, useNavigate, useNavigationType } from 'react-router';
import {
  emptyTrailHref,
  removeResourceTrailEntry,
  renameResourceTrailEntry,
  reorderResourceTrail,
  resourceTrailKey,
  trailAtLocation,
  upsertResourceTrailEntry,
  type ResourceTrailEntry,
} from './resourceTrail';
import type { SurfaceKindRegistry } from './surfaceKinds';
import { withResourcePanel } from './workspaceLinks';
import { resourceFromLocation, resourceKindLabel, resourcePanelKey, resourceSurfaceId, type WorkspaceResource } from './workspaceLocation';

export interface ResourceTrail {
  tabs: readonly ResourceTrailEntry[];
  activeKey: string;
  open: (href: string, label?: string) => void;
  select: (key: string) => void;
  close: (key: string) => void;
  rename: (key: string, label: string) => void;
  reorder: (keys: readonly string[]) => void;
}

interface TrailState {
  locationKey: string;
  tabs: readonly ResourceTrailEntry[];
  /** The active entry closed and the browser is leaving this location: it does not join again. */
  isLeaving?: boolean;
}

function hrefOfLocation(location: { pathname: string; search: string; hash: string }): string {
  return `${location.pathname}${location.search}${location.hash}`;
}

export function useResourceTrail(resource: WorkspaceResource, kinds: SurfaceKindRegistry): ResourceTrail {
  const location = useLocation();
  const navigationType = useNavigationType();
  const navigate = useNavigate();
  const href = hrefOfLocation(location);
  const activeKey = resourceSurfaceId(resource, kinds);
  const panelKey = resourcePanelKey(resource, location.search, kinds);
  const at = { resource, href, search: location.search, navigationType };
  const [state, setState] = useState<TrailState>(() => ({ locationKey: location.key, tabs: trailAtLocation([], at, kinds) }));
  // Each new location, and the resource's project once it is known, update the trail in this draw.
  let { tabs } = state;
  if (state.locationKey !== location.key) {
    tabs = trailAtLocation(tabs, at, kinds);
    setState({ locationKey: location.key, tabs });
  } else if (state.isLeaving !== true) {
    const upserted = upsertResourceTrailEntry(tabs, { resource, href, label: resourceKindLabel(resource.kind, kinds) }, kinds);
    if (upserted !== tabs) {
      tabs = upserted;
      setState({ locationKey: location.key, tabs });
    }
  }
  const update = (change: (current: readonly ResourceTrailEntry[]) => readonly ResourceTrailEntry[]) =>
    setState((current) => ({ ...current, tabs: change(current.tabs) }));

  const open = (target: string, label?: string) => {
    const next = withResourcePanel(target, panelKey, kinds);
    const url = new URL(next, 'https://workspace.invalid');
    const opened = resourceFromLocation({ pathname: url.pathname, search: url.search }, kinds);
    if (opened !== null) {
      const entry = { resource: opened, href: next, label: label ?? resourceKindLabel(opened.kind, kinds) };
      update((current) => upsertResourceTrailEntry(current, entry, kinds));
    }
    void navigate(next);
  };
  // The trail as the last close left it: two closes before the next draw (a removed item that two
  // listeners hear of) close it once.
  const tabsRef = useRef(tabs);
  const close = (key: string) => {
    const current = tabsRef.current;
    const { tabs: rest, next } = removeResourceTrailEntry(current, key, activeKey, kinds);
    if (rest === current) return;
    tabsRef.current = rest;
    const isLeaving = key === activeKey;
    setState((current) => ({ ...current, isLeaving: current.isLeaving === true || isLeaving, tabs: current.tabs.filter((entry) => resourceTrailKey(entry, kinds) !== key) }));
    if (!isLeaving) return;
    void navigate(next === null ? emptyTrailHref(resource, kinds) : withResourcePanel(next.href, panelKey, kinds), { replace: true });
  };
  const trail: ResourceTrail = {
    tabs,
    activeKey,
    open,
    select: (key) => {
      const entry = tabs.find((item) => resourceTrailKey(item, kinds) === key);
      if (entry !== undefined && entry.href !== href) open(entry.href);
    },
    close,
    rename: (key, label) => update((current) => renameResourceTrailEntry(current, key, label, kinds)),
    reorder: (keys) => update((current) => reorderResourceTrail(current, keys, kinds)),
  };

  useLayoutEffect(() => {
    tabsRef.current = tabs;
  });
  return trail;
}
