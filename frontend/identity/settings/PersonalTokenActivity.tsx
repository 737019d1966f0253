// The personal statistics card of the General settings page. It has not been built yet: until it
// is, its place on the page stays empty.
export interface PersonalTokenActivityProps {
  userId: string;
}

export const PersonalTokenActivity: (props: PersonalTokenActivityProps) => null = () => null;
