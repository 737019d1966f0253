// Cleaning large HTML in steps that keep the page responsive.
export { bodyMarkupInSteps, parseHtmlInSteps, stepClock, visitInSteps, type StepClock } from './htmlInSteps';
