"""Writes every generated scene, template and clip file, in the order the
scripts depend on (the play scenes read the character's template)."""
import bow_clips
import character
import front_scenes
import play_scenes
import range_scenes


def main():
    character.main()
    bow_clips.main()
    play_scenes.main()
    range_scenes.main()
    front_scenes.main()


if __name__ == "__main__":
    main()
