// Resumes approved actions: each pair of chat and authorization at most once while the view stays
// mounted, sent as soon as the chat is not busy. A resume the agent cannot take now waits again.
import { useCallback, useEffect, useRef, useState } from 'react';

export type ResumeSubmit = (authorizationId: string, onUnavailable: () => void) => Promise<void>;

interface Waiting {
  chatId: string;
  authorizationId: string;
}

/** The pause before a resume the agent could not take is offered again. */
export const RESUME_RETRY_DELAY_MS = 1000;

const pairKey = (chatId: string, authorizationId: string) => `${chatId}\n${authorizationId}`;

export function useResumeAuthorizedAction(chatId: string | null, isBusy: boolean, submit: ResumeSubmit): (authorizationId: string) => void {
  const resumed = useRef(new Set<string>());
  const [waiting, setWaiting] = useState<Waiting | null>(null);
  const retries = useRef(new Set<ReturnType<typeof setTimeout>>());
  useEffect(
    () => () => {
      for (const timer of retries.current) clearTimeout(timer);
    },
    [],
  );
  const latestSubmit = useRef(submit);
  useEffect(() => {
    latestSubmit.current = submit;
  });

  // Another chat forgets the waiting request.
  const [requestChat, setRequestChat] = useState(chatId);
  if (requestChat !== chatId) {
    setRequestChat(chatId);
    setWaiting(null);
  }

  const request = useCallback(
    (authorizationId: string) => {
      if (chatId === null || resumed.current.has(pairKey(chatId, authorizationId))) return;
      setWaiting((current) => (current?.chatId === chatId && current.authorizationId === authorizationId ? current : { chatId, authorizationId }));
    },
    [chatId],
  );

  useEffect(() => {
    if (isBusy || waiting === null || waiting.chatId !== chatId) return;
    const { authorizationId } = waiting;
    const key = pairKey(waiting.chatId, authorizationId);
    // Taking the request is the effect's purpose; it runs once per waiting request.
    // eslint-disable-next-line react-hooks/set-state-in-effect
    setWaiting(null);
    if (resumed.current.has(key)) return;
    resumed.current.add(key);
    // The agent was not ready: the pair may run again, after a pause, so that a chat that stays
    // free does not ask again at every render.
    const onUnavailable = () => {
      resumed.current.delete(key);
      const timer = setTimeout(() => {
        retries.current.delete(timer);
        setWaiting((current) => current ?? { chatId: waiting.chatId, authorizationId });
      }, RESUME_RETRY_DELAY_MS);
      retries.current.add(timer);
    };
    latestSubmit.current(authorizationId, onUnavailable).catch(() => undefined);
  }, [isBusy, waiting, chatId]);

  return request;
}
