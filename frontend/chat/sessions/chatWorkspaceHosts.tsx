// The workspaces a chat's page shows its chat in. They belong to the workspace, which builds on
// the chat, so the chat cannot import them: the app fills this context with them. The new-chat
// page takes its band and the project chooser from here too.
import { createContext, useContext, type ComponentType, type ReactNode } from 'react';
import type { ProjectAppearance } from '../../platform/ui';
import type { Chat } from './chatRecord';

export interface StandaloneChatHostProps {
  chat: Chat;
  onBound: (projectId: string) => void;
}

export interface ProjectChatHostProps {
  chat: Chat;
  projectId: string;
  /** The project as the new-chat page named it, while the project list may not have it yet. */
  initialProject?: { id: string; name: string };
}

/** The band the new-chat page sits in, with its header shown only while a message is pending. */
export interface NewChatBandHostProps {
  title: string;
  isHeaderVisible: boolean;
  children: ReactNode;
}

/** The project chooser; `onChange` hears the member's choice, `onNameKnown` the given project's name once loaded. */
export interface ProjectPickerHostProps {
  projectId: string | null;
  onChange: (projectId: string | null, projectName?: string) => void;
  onNameKnown?: (projectId: string, projectName: string) => void;
  appearance?: 'chip' | 'docked';
}

/** A project as the chat's menus and the sessions page offer it. */
export interface ChatProjectOption {
  id: string;
  name: string;
  appearance?: ProjectAppearance | null;
}

/** The member's projects: null while they load; `error` when the last load failed. */
export interface ChatProjectChoices {
  projects: readonly ChatProjectOption[] | null;
  error: boolean;
}

/** Cloning a project for a fork into a new project: the clone's id, and forgetting the clone key kept for the source. */
export interface ChatForkCloning {
  clone: (projectId: string) => Promise<string>;
  forgetCloneKey: (projectId: string) => void;
}

/** The document viewer's parts that the chat's source viewer shows too. */
export interface DocumentViewerPartsHost {
  DocumentViewerHeader: ComponentType<{ icon?: ReactNode; title?: ReactNode; description?: ReactNode; actions?: ReactNode }>;
  DocumentLoadingSkeleton: ComponentType<{ testId?: string }>;
  DocumentViewerSkeleton: ComponentType;
  /** A text document, highlighted when it is code of a known kind; `id` is its element identifier. */
  TextDocumentView: ComponentType<{ name: string; text: string; id: string }>;
}

export interface ChatWorkspaceHosts {
  Standalone: ComponentType<StandaloneChatHostProps>;
  Project: ComponentType<ProjectChatHostProps>;
  NewChatBand: ComponentType<NewChatBandHostProps>;
  ProjectPicker: ComponentType<ProjectPickerHostProps>;
  /** The member's projects, a hook the chat's menus and the sessions page call. */
  useProjectChoices?: () => ChatProjectChoices;
  /** How a fork clones a project, a hook the fork items call; without it, a chat forks only into its own project. */
  useForkCloning?: () => ChatForkCloning;
  /** Loads the document viewer's parts, which the source viewer loads with itself. */
  loadDocumentViewerParts?: () => Promise<DocumentViewerPartsHost>;
  /** Starts loading the workspaces' code as a chat's page opens, so it loads while the chat is read. */
  preload?: () => void;
}

export const CHAT_WORKSPACE_HOSTS_MISSING = 'The chat page needs ChatWorkspaceHostsContext';

export const ChatWorkspaceHostsContext = createContext<ChatWorkspaceHosts | null>(null);

export function useChatWorkspaceHosts(): ChatWorkspaceHosts {
  const hosts = useContext(ChatWorkspaceHostsContext);
  if (!hosts) throw new Error(CHAT_WORKSPACE_HOSTS_MISSING);
  return hosts;
}

const NO_PROJECT_CHOICES: ChatProjectChoices = { projects: null, error: false };
const noProjectChoices = () => NO_PROJECT_CHOICES;

/** The member's projects as the app lends them; none (still loading) where no host lends them. */
export function useChatProjectChoices(): ChatProjectChoices {
  const useChoices = useContext(ChatWorkspaceHostsContext)?.useProjectChoices ?? noProjectChoices;
  return useChoices();
}

const noForkCloning = () => null;

/** How a fork clones a project, where the app lends it. */
export function useChatForkCloning(): ChatForkCloning | null {
  const useCloning = useContext(ChatWorkspaceHostsContext)?.useForkCloning ?? noForkCloning;
  return useCloning();
}
