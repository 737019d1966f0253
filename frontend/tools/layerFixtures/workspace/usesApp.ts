// Deliberate fault: a subsystem imports the app that composes it.
export { routes } from '../app/routes';
