// The view's binding of the unseen result's loader: the page's visibility and the view's chat and
// run reach the plain part, which ends its loop when the view goes.
import { useEffect, useLayoutEffect, useState, useSyncExternalStore } from 'react';
import { createUnseenResultLoader, type UnseenResultSources, type UnseenResultView } from './unseenResultLoader';

function subscribeVisibility(listener: () => void): () => void {
  document.addEventListener('visibilitychange', listener);
  return () => document.removeEventListener('visibilitychange', listener);
}

function isPageVisible(): boolean {
  return document.visibilityState !== 'hidden';
}

export function useUnseenResultLoader(options: UnseenResultSources & Omit<UnseenResultView, 'visible'>): void {
  const visible = useSyncExternalStore(subscribeVisibility, isPageVisible);
  const [loader] = useState(() => createUnseenResultLoader(options));
  const { chatId, runId, isActive } = options;
  useLayoutEffect(() => loader.setSources(options));
  useEffect(() => loader.follow({ chatId, runId, isActive, visible }), [loader, chatId, runId, isActive, visible]);
  useEffect(() => loader.detach, [loader]);
}
