// The parts of later subsystems that the chat shows inside its own views: the content of a sent
// question about the automation map, the card of a project chat's schedules and the sessions page's
// project filter. They belong to subsystems that build on the chat, so the chat cannot import them:
// the app lends them through this context, as it lends the chat's workspaces. Without it, a map
// question shows as its text, and no schedule card, project filter or sharing panel shows.
import { createContext, useContext, type ComponentType } from 'react';
import type { ChatScheduleCardProps, ProjectFilterPopoverProps } from '../../agents/contracts';
import type { MapQuestionMessage } from '../../automations/contracts';
import type { AppShareDialogProps } from '../../apps/contracts';

export interface ChatParts {
  MapQuestion: ComponentType<{ message: MapQuestionMessage }>;
  ScheduleCard: ComponentType<ChatScheduleCardProps>;
  /** The sessions page's project filter. */
  ProjectFilter: ComponentType<ProjectFilterPopoverProps>;
  /** The sharing panel of the Apps, which an artifact's share dialog shows with its own client. */
  SharePanel: ComponentType<AppShareDialogProps>;
}

function QuestionText({ message }: { message: MapQuestionMessage }) {
  return <p className="whitespace-pre-wrap break-words">{message.question}</p>;
}

const NO_PARTS: ChatParts = { MapQuestion: QuestionText, ScheduleCard: () => null, ProjectFilter: () => null, SharePanel: () => null };

export const ChatPartsContext = createContext<ChatParts>(NO_PARTS);

export function useChatParts(): ChatParts {
  return useContext(ChatPartsContext);
}
