// The empty state of a new conversation: the agent's mark and a headline with one line of text. A
// stand-in until the new chat page builds the welcome with its rotating headline.
import { AiQuarlentIcon } from '../../platform';

export interface NewChatWelcomeProps {
  composeMode?: string | null;
}

const WELCOMES: Readonly<Record<string, { headline: string; text: string }>> = {
  app: {
    headline: 'What app do you want to build?',
    text: 'Finish the App chip with what to build. Bind project data after the app exists.',
  },
  'skill-creator': {
    headline: 'What should your new skill do?',
    text: 'Describe the task in a sentence. I will ask what I need, draft the skill and save it to your skills once you approve it.',
  },
};

const DEFAULT_WELCOME = {
  headline: 'What do you want to build today?',
  text: 'Tell me about your financial scenario, and we’ll build the project, app, or agent together.',
};

export function NewChatWelcome({ composeMode = null }: NewChatWelcomeProps) {
  const welcome = (composeMode !== null && WELCOMES[composeMode]) || DEFAULT_WELCOME;
  return (
    <div id="new-chat-empty-state" data-slot="new-chat-welcome" className="flex flex-col items-center gap-4 text-center">
      <div className="relative flex size-16 items-center justify-center">
        <div aria-hidden="true" className="absolute inset-0 rounded-full bg-primary/15 blur-xl" />
        <AiQuarlentIcon className="relative size-12" />
      </div>
      <h1 className="text-2xl font-semibold text-foreground">{welcome.headline}</h1>
      <p className="max-w-md text-sm text-muted-foreground">{welcome.text}</p>
    </div>
  );
}
