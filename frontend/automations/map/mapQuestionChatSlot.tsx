// A sent question about the automation map shows in the chat as the question and what it is about.
import type { ChatSlotEntry, SentMessageProps } from '../../chat/contracts';
import { MapAskMessageContent } from './MapAskMessageContent';
import { parseMapQuestionMessage } from './mapQuestions';

function MapQuestionBubble({ text }: SentMessageProps) {
  const message = parseMapQuestionMessage(text);
  return message ? <MapAskMessageContent message={message} /> : null;
}

export const mapQuestionChatSlot: ChatSlotEntry = {
  place: 'user-message',
  claims: ({ text }) => parseMapQuestionMessage(text) !== null,
  View: MapQuestionBubble,
};
