// The development page's view: the pinned chats and every session of the member, each with its
// pin button. Its texts are fixed English, as it is a tool for developers and tests.
import { MessageSquare, Pin } from 'lucide-react';
import { Alert, Badge, Button, Card, CardContent, Skeleton } from '../../../platform/ui';
import { CardDescription, CardHeader, CardTitle } from '../../../platform/ui/Card';
import type { Chat } from '../../../chat/sessions/chatRecord';
import { usePinnedChats, type PinnedChats } from '../../../chat/sessions/pinnedChats';
import { useSessionsList } from '../../../chat/sessions/useSessionsList';

function PinButton({ chat, pins }: { chat: Chat; pins: PinnedChats }) {
  const pinned = pins.ids.has(chat.id);
  const busy = pins.pinning.has(chat.id);
  return (
    <Button
      size="sm"
      variant="outline"
      disabled={busy}
      title={busy ? 'Updating pin' : undefined}
      aria-label={`${pinned ? 'Unpin' : 'Pin'} ${chat.title ?? 'Untitled session'}`}
      onClick={() => void pins.setPinned(chat.id, !pinned)}
    >
      {busy ? 'Updating pin…' : pinned ? 'Unpin' : 'Pin'}
    </Button>
  );
}

function SessionRow({ chat, pins, marksPinned }: { chat: Chat; pins: PinnedChats; marksPinned: boolean }) {
  const title = chat.title ?? 'Untitled session';
  return (
    <li aria-label={title} data-session-id={chat.id} className="flex items-center gap-3 border-b py-2.5 last:border-b-0">
      <MessageSquare aria-hidden="true" className="size-4 shrink-0 text-muted-foreground" />
      <div className="flex min-w-0 flex-1 flex-col">
        <span className="truncate text-sm font-medium">{title}</span>
        <span className="truncate text-xs text-muted-foreground">{chat.projectName ?? 'No project'}</span>
      </div>
      {marksPinned && pins.ids.has(chat.id) ? (
        <Badge variant="secondary">
          <Pin aria-hidden="true" className="size-3" />
          Pinned
        </Badge>
      ) : null}
      <PinButton chat={chat} pins={pins} />
    </li>
  );
}

function LoadingRows({ label }: { label: string }) {
  return (
    <div role="status" aria-label={label} className="flex flex-col gap-2">
      {[0, 1, 2].map((row) => (
        <Skeleton key={row} className="h-9 w-full" />
      ))}
    </div>
  );
}

export function SessionsDevPage() {
  const { sessions, error, refresh } = useSessionsList({ minimumLoadingDurationMs: 500 });
  const pins = usePinnedChats();

  return (
    <main className="mx-auto flex min-h-screen max-w-3xl flex-col gap-4 bg-background p-6 text-foreground">
      <header className="flex flex-col gap-1">
        <h1 className="text-xl font-semibold">Sessions</h1>
        <p className="text-sm text-muted-foreground">
          The member’s pinned chats and sessions as the sidebar lists them. Chats that the server announces appear here; a pin shows once the server took it.
        </p>
      </header>
      <Card>
        <CardHeader>
          <CardTitle>Pinned</CardTitle>
          <CardDescription>Reloaded when chats or pins change and when the window gets the focus.</CardDescription>
        </CardHeader>
        <CardContent>
          {pins.pinneds === null ? (
            <LoadingRows label="Loading pinned chats" />
          ) : pins.pinneds.length === 0 ? (
            <p className="text-sm text-muted-foreground">Nothing pinned yet.</p>
          ) : (
            <ul aria-label="Pinned chats" className="flex flex-col">
              {pins.pinneds.map((chat) => (
                <SessionRow key={chat.id} chat={chat} pins={pins} marksPinned={false} />
              ))}
            </ul>
          )}
        </CardContent>
      </Card>
      <Card>
        <CardHeader>
          <CardTitle>All sessions</CardTitle>
          <CardDescription>Newest activity first.</CardDescription>
        </CardHeader>
        <CardContent className="flex flex-col gap-3">
          {error ? (
            <Alert variant="destructive" className="flex items-center gap-3">
              <span className="flex-1">Could not load sessions.</span>
              <Button size="sm" variant="outline" onClick={() => void refresh()}>
                Try again
              </Button>
            </Alert>
          ) : null}
          {sessions === null ? (
            error ? null : <LoadingRows label="Loading sessions" />
          ) : sessions.length === 0 ? (
            <p className="text-sm text-muted-foreground">No sessions yet.</p>
          ) : (
            <ul aria-label="Sessions" className="flex flex-col">
              {sessions.map((chat) => (
                <SessionRow key={chat.id} chat={chat} pins={pins} marksPinned />
              ))}
            </ul>
          )}
        </CardContent>
      </Card>
    </main>
  );
}
